// win32 backend: decodeImageFile (and pictures in memory for the
// clipboard), through the Windows
// Imaging Component: the first frame, converted to 32-bit BGRA, composed
// over white.
#include <windows.h>
#include <wincodec.h>

#include <cstdio>

#include "platform/ImageDecoder.h"
#include "platform/win32/Com_win32.h"
#include "platform/win32/Common_win32.h"
#include "platform/win32/ImageDecoding_win32.h"
#include "platform/win32/Text_win32.h"

namespace win32 {

namespace {

// Turns a picture file or a picture in memory into a bitmap through the Windows Imaging Component.
// Both entry points open a COM scope, make the factory and obtain a decoder in their own way, then
// meet in decodeFirstFrame(), which checks the size, converts the frame and settles its
// transparency. Failed calls go through check() to fail(), which throws an ImageDecodeError with a
// text from wicText() or, where that has none, from the system. The bitmap returned has a zero top
// byte in its pixels.
const char* wicText(HRESULT hr) {
    switch (hr) {
        case WINCODEC_ERR_COMPONENTNOTFOUND: return "The file is not a picture in a format that Windows can read.";
        case WINCODEC_ERR_UNKNOWNIMAGEFORMAT: return "The picture's format is unknown, or its data is damaged.";
        case WINCODEC_ERR_BADHEADER: return "The picture's header is damaged.";
        case WINCODEC_ERR_BADIMAGE:
        case WINCODEC_ERR_BADSTREAMDATA: return "The picture's data is damaged.";
        case WINCODEC_ERR_STREAMREAD: return "The picture's data ends too early.";
        case WINCODEC_ERR_FRAMEMISSING: return "The file holds no picture.";
        case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT: return "The picture's pixel format is not supported.";
        case WINCODEC_ERR_IMAGESIZEOUTOFRANGE: return "The picture is too large.";
        default: return nullptr;
    }
}

// A failure of the file system (no such file, no access, held elsewhere)
// carries a Win32 code, and a file of no picture format the system knows
// has its own text; any other is the decoder's verdict on the data.
[[noreturn]] void fail(HRESULT hr) {
    char code[32];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    const char* own = wicText(hr);
    const std::string text = own ? own : systemErrorText(static_cast<DWORD>(hr));
    const std::string systemCode = std::string("(WIC error ") + code + ")";
    // A denied access arrives as 0x80070005, whose facility is FACILITY_WIN32, and so takes the
    // plain error. A damaged header has the WIC facility and goes on to rejected(), which also
    // gets the bare code text.
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32 || hr == WINCODEC_ERR_COMPONENTNOTFOUND)
        throw platform::ImageDecodeError(text + " " + systemCode);
    throw platform::ImageDecodeError::rejected(text + " " + systemCode, systemCode);
}

void check(HRESULT hr) {
    if (FAILED(hr)) fail(hr);
}

// COM must already be open on this thread, so callers hold a ComScope first.
ComPtr<IWICImagingFactory> imagingFactory() {
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.out())));
    return factory;
}

// Straight alpha, as 32bppBGRA holds it: colour * a + white * (255 - a),
// rounded. The pad byte ends up 0.
void composeOverWhite(platform::Bitmap& b) {
    const size_t n = static_cast<size_t>(b.width()) * static_cast<size_t>(b.height());
    uint32_t* p = b.pixels();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = p[i] >> 24;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t c = (p[i] >> shift) & 0xFF;
            // Adding 127 before the division by 255 rounds to the nearest value. A colour of 100
            // with alpha 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 255 returns the colour
            // itself and alpha 0 gives 255, white.
            out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
        }
        p[i] = out;
    }
}

bool allTransparent(const platform::Bitmap& b) {
    const size_t n = static_cast<size_t>(b.width()) * static_cast<size_t>(b.height());
    const uint32_t* p = b.pixels();
    for (size_t i = 0; i < n; ++i)
        if (p[i] >> 24) return false;
    return true;
}

platform::Bitmap decodeFirstFrame(IWICImagingFactory& factory, IWICBitmapDecoder& decoder, AlphaUse alpha) {
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder.GetFrame(0, frame.out()));
    UINT width = 0, height = 0;
    // The sizes are multiplied as 64-bit values below, since 65536 x 65536 would wrap to 0 in 32
    // bits and pass the limit. A zero side passes it as well and has its own test after it.
    check(frame->GetSize(&width, &height));
    // A header's negative size arrives as a huge unsigned one.
    if (uint64_t(width) * uint64_t(height) > platform::kMaxPicturePixels)
        throw platform::ImageDecodeError(
            platform::tooLargeReason(static_cast<int32_t>(width), static_cast<int32_t>(height)));
    if (width == 0 || height == 0) throw platform::ImageDecodeError::rejected("The picture has no pixels.", "");
    ComPtr<IWICFormatConverter> converter;
    check(factory.CreateFormatConverter(converter.out()));
    check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom));
    platform::Bitmap pixels(static_cast<int>(width), static_cast<int>(height));
    const UINT stride = width * 4;
    // The null rectangle means the whole frame. Rows follow each other without a gap, as the loops
    // over pixels() also expect: 640 x 480 has a stride of 2560 and takes 1228800 bytes.
    check(converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(pixels.pixels())));
    // With alpha zero throughout, composing would leave nothing but white. UnlessAllZero takes
    // such an alpha as unused and keeps the colours.
    if (alpha == AlphaUse::UnlessAllZero && allTransparent(pixels)) {
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) pixels.at(x, y) &= 0xFFFFFF;
        return pixels;
    }
    composeOverWhite(pixels);
    return pixels;
}

}  // namespace

platform::Bitmap decodeImageMemory(const uint8_t* data, size_t size, AlphaUse alpha) {
    // The stream takes its size as a DWORD; a larger one would be cut short by the cast below.
    if (size > 0xFFFFFFFFu) throw platform::ImageDecodeError("The picture is too large.");
    // Declared before the COM pointers and so destroyed after them: interfaces have to be released
    // while COM is still open.
    ComScope com;
    ComPtr<IWICImagingFactory> factory = imagingFactory();
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(stream.out()));
    // The stream reads from the caller's memory without copying it, so data must stay valid until
    // the decoding is done, which is before this function returns.
    check(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)));
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()));
    return decodeFirstFrame(*factory.get(), *decoder.get(), alpha);
}

}  // namespace win32

namespace platform {

Bitmap decodeImageFile(const std::string& path) {
    win32::ComScope com;
    win32::ComPtr<IWICImagingFactory> factory = win32::imagingFactory();
    win32::ComPtr<IWICBitmapDecoder> decoder;
    win32::check(factory->CreateDecoderFromFilename(win32::widen(path).c_str(), nullptr, GENERIC_READ,
                                                    WICDecodeMetadataCacheOnDemand, decoder.out()));
    // For files the alpha always counts, so a fully transparent picture comes out white.
    return win32::decodeFirstFrame(*factory.get(), *decoder.get(), win32::AlphaUse::Always);
}

}  // namespace platform
