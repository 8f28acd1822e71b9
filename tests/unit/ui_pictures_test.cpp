// Pictures as charts: "Open &image...", the command line and a second start
// deciding by content, dropped files and the clipboard's picture.
#include "support/AppHarness.h"

#include <filesystem>

#include "io/Handoff.h"
#include "platform/ClipboardImage.h"
#include "platform/File.h"
#include "ui/PictureOpening.h"
#include "view/Viewport.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace ui;
using platform::Rect;
using platform::ClipboardImageFormat;

// Brings pictures in through the menu, the command line, a second start, a drop and the clipboard,
// and checks the chart that results. calibratedChart prepares a chart with something to lose:
// axes, a mark, a file name and an unsaved change. After an opening that succeeds,
// expectPictureShownAsNewChart checks that none of this is left; after one that fails or is
// declined, the tests look for the old chart instead. Answers to dialogs and questions are queued
// on the desk before the action, because they are used up while the call runs.
const std::vector<uint8_t> kPngHead = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Numbers the pixels row by row from base, so that a shifted, turned or mixed-up picture shows:
// picture(3, 2, 1) holds 1 2 3 above 4 5 6. Different bases tell pictures of the same size apart.
platform::Bitmap picture(int w, int h, uint32_t base) {
    platform::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = base + uint32_t(y * w + x);
    return b;
}

bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    // The sizes must agree before the loops run, as they read b at the coordinates of a.
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

class PicturesTest : public AppTest {
protected:
    // An image file on disk (its bytes only decide chart or image) and what
    // the system's decoder makes of it.
    std::string imageFile(const std::string& name, platform::Bitmap pixels,
                          const std::vector<uint8_t>& bytes = kPngHead) {
        const std::string path = appData.file(name);
        iotest::writeBytes(path, bytes);
        // The pixels are filed under the path that is returned, so a test has to pass on that same
        // string. A second call with the same name replaces them, as the work area test does with
        // big.png.
        desk().images.imageFiles[path] = std::move(pixels);
        return path;
    }

    // A saved, calibrated chart with a mark and "Show axes" off, with changes since.
    Window& calibratedChart() {
        Window& f = startAndCapture();
        drawXAxis(100, 800, 900, 800);
        drawYAxis(100, 800, 100, 200);
        move(500, 500);
        doubleClick();
        f.contextMenu().showAxes->click();
        // The answer is queued before the click, since the Save As dialog opens and takes it
        // within that click.
        desk().saveDialogAnswers = {appData.file("saved.chart")};
        f.contextMenu().saveAs->click();
        // The change comes after the save, so the chart has a file name and counts as modified at
        // the same time.
        makeUnsavedChange();
        return f;
    }

    // Needs a started window and fits only small pictures: the bounds below are the 960 x 540
    // window a load gives, in the middle of 1920 x 1080, with 480 free at each side and 270 above
    // and below. A larger picture gets a window of another size.
    void expectPictureShownAsNewChart(const platform::Bitmap& expected) {
        Window& f = *window;
        EXPECT_TRUE(samePixels(f.chart().picture.bitmap, expected));
        EXPECT_FALSE(f.xAxis().axisDefined);
        EXPECT_FALSE(f.yAxis().axisDefined);
        EXPECT_FALSE(f.chart().pointMarked);
        EXPECT_FALSE(f.chartModified());
        EXPECT_EQ(f.chartFileName(), "");
        EXPECT_EQ(f.viewport().zoom, 1);
        EXPECT_FALSE(f.contextMenu().fullScreen->checked);
        EXPECT_EQ(desk().window.bounds, Rect::withSize(480, 270, 960, 540));
        EXPECT_EQ(desk().window.border, platform::BorderStyle::Sizeable);
        EXPECT_TRUE(desk().window.visible);
    }
};

TEST_F(PicturesTest, OpenImageMakesThePictureANewChartWithoutAxes) {
    Window& f = calibratedChart();
    // Taken after calibratedChart has saved its file, so the comparison further down shows that
    // opening a picture adds nothing to the list.
    const auto recent = f.recentFiles().files();
    const std::string path = imageFile("figure.png", picture(40, 30, 0x102030));
    desk().openDialogAnswers = {path};
    desk().questions.clear();
    f.trayMenu().openImage->click();
    ASSERT_EQ(desk().openDialogCalls.size(), 1u);
    EXPECT_EQ(desk().openDialogCalls[0].filter,
              "Images (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff)|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff|"
              "All files|*.*");
    EXPECT_TRUE(desk().questions.empty()) << "as a load, opening asks nothing";
    EXPECT_TRUE(desk().standardErrors.empty());
    expectPictureShownAsNewChart(picture(40, 30, 0x102030));
    EXPECT_EQ(f.recentFiles().files(), recent);
    EXPECT_FALSE(f.contextMenu().showAxes->checked) << "the display options stay as they were";
    EXPECT_FALSE(f.contextMenu().xAxis.logScale->checked);
    EXPECT_EQ(f.pointerState(), PointerState::skipClick);
    f.contextMenu().saveChart->click();
    // The first call came from Save As in calibratedChart. The picture has no chart file of its
    // own, so saving it has to open the dialog again.
    EXPECT_EQ(desk().saveDialogCalls.size(), 2u) << "\"Save chart\" asks for a name";
}

TEST_F(PicturesTest, APictureThatCannotBeOpenedLeavesTheChart) {
    Window& f = calibratedChart();
    const std::string broken = appData.file("broken.png");
    // No pixels are registered for this path, so the decoder has nothing to return although the
    // bytes look like an image.
    iotest::writeBytes(broken, kPngHead);
    const std::string huge = imageFile("huge.tif", picture(1, 1, 0), {'I', 'I', '*', 0});
    // The file is registered with one pixel, but this is the size it reports: 20000 x 20000 makes
    // 400,000,000 pixels, above the limit of 268,435,456.
    desk().images.hugeImageFiles[huge] = {20000, 20000};
    const std::string negative = imageFile("negative.bmp", picture(1, 1, 0), {'B', 'M', 0, 0});
    // The product of -100 and 80 is -8000, which a check of the pixel count alone would let
    // through, so each side has to be checked as well.
    desk().images.hugeImageFiles[negative] = {-100, 80};
    const std::string cut = imageFile("cut.jpg", picture(1, 1, 0), {0xFF, 0xD8, 0xFF, 0xE0});
    desk().images.damagedImageFiles[cut] = "(WIC error 0x80004005)";
    const std::string empty = appData.file("empty.png");
    iotest::writeBytes(empty, {});
    const auto cannotOpen = [](const std::string& path, const std::string& reason) {
        return "Cannot open image \"" + platform::fullPath(path) + "\". " + reason;
    };
    const struct {
        std::string path, message;
    } cases[] = {
        {broken, cannotOpen(broken, desk().images.undecodableReason)},
        {huge, cannotOpen(huge, "The picture has 20000 x 20000 pixels; Velmora opens pictures of up to 268435456 pixels.")},
        {negative, cannotOpen(negative, "The picture has -100 x 80 pixels; Velmora opens pictures of up to 268435456 pixels.")},
        {cut, "The picture \"" + platform::fullPath(cut) + "\" is damaged or cut short and cannot be opened. "
              "(WIC error 0x80004005)"},
        {empty, "The file \"" + platform::fullPath(empty) + "\" is empty and cannot be opened."},
    };
    // The cases run one after another on the same window, so each failure must leave the chart
    // whole for the next. Clearing the errors first lets the message be compared as the only one.
    for (const auto& c : cases) {
        desk().standardErrors.clear();
        desk().openDialogAnswers = {c.path};
        f.trayMenu().openImage->click();
        EXPECT_EQ(desk().standardErrors, std::vector<std::string>{c.message});
        EXPECT_TRUE(f.xAxis().axisDefined);
        EXPECT_TRUE(f.chart().pointMarked);
        EXPECT_TRUE(f.chartModified());
        EXPECT_EQ(f.chartFileName(), appData.file("saved.chart"));
        EXPECT_EQ(f.chart().picture.width(), 1920);
    }
}

// "Open image..." decides by content as the command line does: a chart
// file opens as a chart, whatever its name.
TEST_F(PicturesTest, OpenImageOpensAChartFileAsAChart) {
    Window& f = calibratedChart();
    const std::string chart = appData.file("figure.png");
    std::filesystem::copy_file(appData.file("saved.chart"), chart);
    // Wipes the axis in memory only. The copied file still holds it, so a defined axis after the
    // click shows that the file was read as a chart.
    f.arrangeChart().xAxis.ResetAxis();
    desk().openDialogAnswers = {chart};
    f.trayMenu().openImage->click();
    EXPECT_TRUE(desk().standardErrors.empty()) << desk().standardErrors.front();
    EXPECT_TRUE(f.xAxis().axisDefined);
    EXPECT_EQ(f.chartFileName(), chart);
    // The content is recognised before any decoding, so a chart file never reaches the image
    // decoder.
    EXPECT_TRUE(desk().images.decodedFiles.empty());
}

TEST_F(PicturesTest, AJpegIsShownTheWayItsExifOrientationSays) {
    // Orientation 6: the stored rows are the picture's columns, turned left.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, 0, 34,   'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0,
                                       8,    0,    0,    0,    1, 0,    0x12, 0x01, 3, 0,   1, 0, 0,   0,   6,  0,
                                       0,    0,    0,    0,    0, 0,    0xFF, 0xDA};
    start();
    const std::string path = imageFile("photo.jpg", picture(3, 2, 1), jpeg);
    desk().openDialogAnswers = {path};
    window->trayMenu().openImage->click();
    ASSERT_TRUE(desk().standardErrors.empty()) << desk().standardErrors[0];
    const platform::Bitmap& shown = window->chart().picture.bitmap;
    ASSERT_EQ(shown.width(), 2);
    ASSERT_EQ(shown.height(), 3);
    // The stored rows 1 2 3 and 4 5 6 are shown as 4 1, 5 2 and 6 3, which also turns 3 x 2 into 2
    // x 3.
    EXPECT_EQ(shown.at(1, 0), 1u) << "the stored top-left pixel is now top-right";
}

TEST_F(PicturesTest, CommandLineAndSecondStartDecideByContent) {
    const std::string image = imageFile("figure.chart", picture(8, 6, 0x400000));  // a misleading name
    // The arguments must be in place before start(), which opens the file named there.
    desk().arguments = {image};
    start();
    EXPECT_TRUE(desk().standardErrors.empty());
    expectPictureShownAsNewChart(picture(8, 6, 0x400000));
    // The picture's middle in the middle of the paint box of the window a
    // load gives (960 x 540 outside).
    constexpr int kFw = headless::WindowState::kFrameWidth, kFh = headless::WindowState::kFrameHeight;
    // The room left over is halved as Extended to keep the half pixel: a client width of 945 less
    // the 8 of the picture gives 468.5, where integer division would give 468.
    EXPECT_EQ(window->viewport().offsetX, (960 - kFw - 8) / Extended(2));
    EXPECT_EQ(window->viewport().offsetY, (540 - kFh - 6) / Extended(2));
    EXPECT_EQ(desk().window.caption, "figure.chart - Velmora");

    // A chart handed over by a second start loads as a chart.
    Window& f = *window;
    f.contextMenu().xAxis.mark->click();
    drag(10, 10, 300, 12);
    desk().saveDialogAnswers = {appData.file("c.chart")};
    f.contextMenu().saveAs->click();
    const std::vector<uint8_t> payload = io::handoffPayload(appData.file("c.chart"));
    // With the axis gone from memory but not from c.chart, its return below shows that the
    // hand-off loaded the file.
    f.arrangeChart().xAxis.ResetAxis();
    mainWindow->onCopyData(payload.data(), static_cast<uint32_t>(payload.size()));
    EXPECT_TRUE(f.xAxis().axisDefined);
    EXPECT_EQ(f.chartFileName(), appData.file("c.chart"));
    EXPECT_EQ(desk().window.caption, "c.chart - Velmora");

    // A text file named like a picture goes to the decoder, which refuses it.
    const std::string text = appData.file("notes.png");
    iotest::writeBytes(text, std::vector<uint8_t>(300, 'a'));
    const std::vector<uint8_t> textPayload = io::handoffPayload(text);
    mainWindow->onCopyData(textPayload.data(), static_cast<uint32_t>(textPayload.size()));
    ASSERT_EQ(desk().standardErrors.size(), 1u);
    // rfind with position 0 tests for a prefix, so the path must match in full while the decoder's
    // reason after it is left open.
    EXPECT_EQ(desk().standardErrors[0].rfind("Cannot open image \"" + platform::fullPath(text) + "\". ", 0), 0u);
    EXPECT_EQ(f.chartFileName(), appData.file("c.chart"));
}

// A picture larger than the window a load gives gets a window of its own
// size within the work area (the taskbar left out); one larger than that is
// zoomed out by whole steps, as the wheel would, until it fits; it lies in
// the middle of the paint box.
TEST_F(PicturesTest, APictureIsShownWholeWithinTheWorkArea) {
    desk().monitors = {Rect::withSize(0, 0, 1280, 850)};
    desk().workAreas = {Rect::withSize(0, 0, 1280, 810)};
    constexpr int kFw = headless::WindowState::kFrameWidth, kFh = headless::WindowState::kFrameHeight;
    // One step is not enough: assuming the factor of 1.2 that these sizes imply, 1600 x 1000
    // becomes 1333.3 x 833.3, wider than the 1280 there is. The second step fits, and the client
    // size is rounded up to 1112 x 695.
    const Extended twoSteps = 1 / view::zoomFactor() / view::zoomFactor();  // 1600 x 1000 -> 1111.1 x 694.4
    // The second case fills the work area to the pixel with its frame, so it is the largest
    // picture shown without zooming out.
    const struct {
        int width, height;
        Extended zoom;
        platform::Size client;
    } cases[] = {
        {800, 600, 1, {800, 600}},
        {1280 - kFw, 810 - kFh, 1, {1280 - kFw, 810 - kFh}},
        {1600, 1000, twoSteps, {1112, 695}},
        {400, 3000, view::zoomLowerBound(), {640 - kFw, 1206}},  // as far as zoom goes, then cut to the work area
    };
    Window& f = startAndCapture();
    EXPECT_EQ(desk().window.caption, "Velmora");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        desk().openDialogAnswers = {imageFile("big.png", picture(c.width, c.height, 0x10))};
        f.trayMenu().openImage->click();
        ASSERT_TRUE(desk().standardErrors.empty());
        EXPECT_EQ(f.viewport().zoom, c.zoom);
        // The frame is added to the client size, the sum is cut to the work area and then centred.
        // The tall picture would need 1206 rows, so its window ends up 640 x 810 at (320, 0).
        const int outerW = std::min(1280, c.client.width + kFw), outerH = std::min(810, c.client.height + kFh);
        EXPECT_EQ(desk().window.bounds, Rect::withSize((1280 - outerW) / 2, (810 - outerH) / 2, outerW, outerH));
        EXPECT_EQ(desk().window.caption, "big.png - Velmora");
        // The tall picture stays higher than its window, so the checks that it lies inside cannot
        // hold for it.
        if (c.client.height > 810) continue;  // zoomed out as far as it goes, and still larger
        const platform::Size client = f.nativeWindow().clientSize();
        const Rect shown = view::pictureRect(f.viewport(), c.width, c.height);
        EXPECT_GE(shown.left, 0);
        EXPECT_GE(shown.top, 0);
        EXPECT_LE(shown.right, client.width);
        EXPECT_LE(shown.bottom, client.height);
        // An odd remainder cannot be split evenly, so the margins may differ by one pixel.
        EXPECT_LE(std::abs(shown.left - (client.width - shown.right)), 1) << "in the middle";
        EXPECT_LE(std::abs(shown.top - (client.height - shown.bottom)), 1);
    }
    // The caption still names big.png from the last case, so the paste has to clear it.
    desk().images.clipboard[ClipboardImageFormat::Png] = picture(4, 4, 3);
    f.trayMenu().pasteImage->click();
    EXPECT_EQ(desk().window.caption, "Velmora") << "a pasted picture has no file";
}

TEST_F(PicturesTest, ADropOpensTheFirstFileAfterTheQuestion) {
    Window& f = calibratedChart();
    // ASSERT ends the test here, as the handler is called directly below and must be set.
    ASSERT_TRUE(desk().images.onDrop) << "the window takes drops";
    const std::string first = imageFile("first.png", picture(5, 5, 7));
    const std::string second = imageFile("second.png", picture(6, 6, 9));
    desk().answers = {false};
    desk().images.onDrop({first, second});
    EXPECT_EQ(desk().questions, std::vector<std::string>{kDiscardForDropQuestion});
    EXPECT_TRUE(f.xAxis().axisDefined) << "No keeps the chart";
    desk().answers = {true};
    desk().images.onDrop({first, second});
    expectPictureShownAsNewChart(picture(5, 5, 7));
    // Two drops of two files led to one decoding: the declined drop never got that far, and the
    // second file of the accepted one was left out.
    EXPECT_EQ(desk().images.decodedFiles, std::vector<std::string>{first});
    desk().questions.clear();
    desk().images.onDrop({appData.file("saved.chart")});
    EXPECT_TRUE(desk().questions.empty()) << "an unchanged chart is replaced without a question";
    EXPECT_TRUE(f.xAxis().axisDefined);
    EXPECT_EQ(f.chartFileName(), appData.file("saved.chart"));
}

TEST_F(PicturesTest, ClipboardFormatsInTheirOrderOfPreference) {
    using F = ClipboardImageFormat;
    // The best format stands last in the offered lists, so taking simply the first one offered
    // would fail.
    const struct {
        std::vector<F> offered;
        std::optional<F> taken;
    } cases[] = {
        {{F::Bitmap, F::Dib, F::DibV5, F::Png}, F::Png},
        {{F::Bitmap, F::Dib, F::DibV5}, F::DibV5},
        {{F::Bitmap, F::Dib}, F::Dib},
        {{F::Bitmap}, F::Bitmap},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::preferredClipboardImageFormat(c.offered), c.taken);
}

TEST_F(PicturesTest, PasteTakesTheBestPictureAndIsGreyWithoutOne) {
    Window& f = start();
    // The menu is opened anew before each look at the paste item, because the clipboard has
    // changed in between.
    auto openTrayMenu = [&] { platform::popupMenu(f.nativeWindow(), f.trayMenu().root, {}); };
    openTrayMenu();
    EXPECT_FALSE(f.trayMenu().pasteImage->enabled);
    key('V', true);  // Ctrl+V with nothing to paste
    EXPECT_TRUE(desk().images.clipboardReads.empty());
    EXPECT_FALSE(desk().window.visible);

    // The bases 1, 2 and 3 mark the three formats, so the pixels shown tell which one was read.
    desk().images.clipboard[ClipboardImageFormat::Bitmap] = picture(4, 4, 1);
    desk().images.clipboard[ClipboardImageFormat::DibV5] = picture(4, 4, 2);
    desk().images.clipboard[ClipboardImageFormat::Png] = picture(4, 4, 3);
    openTrayMenu();
    EXPECT_TRUE(f.trayMenu().pasteImage->enabled);
    f.trayMenu().pasteImage->click();
    EXPECT_EQ(desk().images.clipboardReads, std::vector<ClipboardImageFormat>{ClipboardImageFormat::Png});
    expectPictureShownAsNewChart(picture(4, 4, 3));

    // Without the PNG the next best is DibV5, whose pixels start at 2; the plain bitmap is still
    // offered but must not be taken.
    desk().images.clipboard.erase(ClipboardImageFormat::Png);
    makeUnsavedChange();
    desk().answers = {true};
    key('V', true);
    // One question in all: the first paste, made with no changes to lose, asked nothing.
    EXPECT_EQ(desk().questions, std::vector<std::string>{kDiscardForPasteQuestion});
    expectPictureShownAsNewChart(picture(4, 4, 2));
}

}  // namespace
