#pragma once
// The orientation a camera records in a JPEG's Exif block (tag 274), and the
// picture turned the way it tells. The image decoder hands out the pixels as
// stored; turning them is ours so that it is the same on every system.
#include <cstddef>
#include <cstdint>

#include "platform/Bitmap.h"

namespace io {

// 1 (as stored) to 8, as the Exif standard numbers them; 1 for anything that
// is not a JPEG with a readable orientation. Looks only at the segments
// before the image data and never reads past size.
int jpegExifOrientation(const uint8_t* data, size_t size);

// How many bytes of a file's start jpegExifOrientation needs at most: the
// Exif block has to fit in one 64 KiB segment after the usual APP0.
inline constexpr size_t kExifSearchBytes = 2 * 65536 + 4;

// The picture as it is meant to be seen: mirrored and/or turned by quarter
// turns; orientations 5 to 8 swap width and height. Others give a copy.
platform::Bitmap orientedPicture(const platform::Bitmap& stored, int orientation);

}  // namespace io
