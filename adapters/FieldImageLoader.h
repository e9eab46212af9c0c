#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "BitmapImage.h"
#include "MemoryBudget.h"
#include "ToolkitPictures.h"

// Loads a field-of-view image file into the workspace's form: ".jpg" and
// ".jpeg" through the JPEG picture, ".png" through the PNG picture, ".tif"
// and ".tiff" through the TIFF picture (its first page), ".bmp" straight
// into a bitmap (extensions in any letter case), then the raster
// image built from the bitmap, turned grey and set to 8 bits per pixel.
// The decoded bitmap is handed to `display` when one is given. Returns no
// image (with ERROR lines logged) when the file cannot be decoded; `display`
// is then left as it was and `reason`, when given, says why in words
// ("the file is empty", "not a JPEG file (it holds text)", "cut off after
// 1200 bytes", "permission denied", ...).
std::unique_ptr<BitmapImageClass> LoadFieldImage(const std::string& path,
                                                 TBitmap* display = nullptr,
                                                 std::string* reason = nullptr);

// The memory that loading and scoring the image takes at its height, as
// far as its header tells: while loading, its file, its decoded pixels and
// its 8-bit grey raster; while scoring, `scoringBytesPerPixel` for each
// pixel (the raster and the scoring's own copies). An image whose header
// tells nothing (a file that is no image of its kind) is counted at the
// whole decode limit.
std::uint64_t FieldImageMemoryNeed(const std::string& path, std::uint64_t scoringBytesPerPixel);

// What images loaded and scored at once share: the decode limit. Parallel
// jobs take their image's need from it before they load it, so that
// together they hold no more than one image at the limit would.
MemoryBudget& FieldImageMemory();

// Whether the file name has one of the image extensions the program opens.
bool IsFieldImageName(const std::string& path);
