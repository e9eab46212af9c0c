/*
 * Picks a decoder from a file name's lowercased extension, decodes the file into a toolkit bitmap,
 * and builds the workspace raster from that bitmap; on success the decoded bitmap can also be
 * handed to a display. Before loading, FieldImageMemoryNeed reads only the header bytes to
 * estimate the peak memory of loading and scoring, and callers weigh that against the shared
 * budget from FieldImageMemory. Files with an unknown extension, an unreadable header, or a size
 * past the decode limit are charged the whole limit. KindOf and Decode accept the same six
 * extensions, so IsFieldImageName passes exactly the names Decode can open.
 */
#include "FieldImageLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>

#include "EventLog.h"
#include "ImageFileChecks.h"
#include "ToolkitWrappers.h"
#include "WorkspaceRaster.h"

namespace {

// Gives the last extension with its dot, lowercased. It gives an empty string when the name has no
// dot, or when the last dot lies in a directory part: "shots/Cell.TIF" gives ".tif", "run.2/cell"
// gives "", and "name." gives ".".
std::string LowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Decodes the file into the bitmap by its extension; `why` gets the reason
// of a failure.
bool Decode(const std::string& path, TBitmap* bitmap, std::string& why) {
  const std::string extension = LowerExtension(path);
  if (extension == ".jpg" || extension == ".jpeg") {
    TJPEGImage* picture = TJPEGImage_Create();
    // The && skips the assign when loading fails. The picture is destroyed on either outcome,
    // after the bitmap has taken what it needs from it.
    const bool ok = TJPEGImage_LoadFromFile(picture, path, &why) && TBitmap_Assign(bitmap, picture);
    TJPEGImage_Destroy(picture);
    return ok;
  }
  if (extension == ".png") {
    TPngImage* picture = TPngImage_Create();
    const bool ok = TPngImage_LoadFromFile(picture, path, &why) && TBitmap_Assign(bitmap, picture);
    TPngImage_Destroy(picture);
    return ok;
  }
  // A BMP needs no picture object, because the bitmap wrapper decodes it itself.
  if (extension == ".bmp") return TBitmap_LoadFromFile(bitmap, path, &why);
  if (extension == ".tif" || extension == ".tiff") {
    TTiffImage* picture = TTiffImage_Create();
    const bool ok = TTiffImage_LoadFromFile(picture, path, &why) && TBitmap_Assign(bitmap, picture);
    TTiffImage_Destroy(picture);
    return ok;
  }
  why = "not a BMP, JPEG, PNG or TIFF file name";
  LogMessage("ERROR: " + path + " is not a BMP, JPEG, PNG or TIFF image!!!");
  return false;
}

// This list must stay in step with Decode, because IsFieldImageName and the memory estimate rely
// on it.
std::optional<ImageFileKind> KindOf(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".jpg" || extension == ".jpeg") return ImageFileKind::kJpeg;
  if (extension == ".png") return ImageFileKind::kPng;
  if (extension == ".bmp") return ImageFileKind::kBmp;
  if (extension == ".tif" || extension == ".tiff") return ImageFileKind::kTiff;
  return std::nullopt;
}

// Up to `count` bytes from the start of the file.
std::string ReadStart(const std::string& path, std::uint64_t count) {
  // A file that is shorter than `count`, or cannot be opened, leaves gcount below `count`. The
  // string is cut back to the bytes really read, and gcount is clamped at 0.
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

}  // namespace

std::uint64_t FieldImageMemoryNeed(const std::string& path, std::uint64_t scoringBytesPerPixel) {
  const std::optional<ImageFileKind> kind = KindOf(path);
  struct stat st {};
  // An unknown kind, a failed stat or something other than a regular file is charged the whole
  // limit, which is the same charge an unreadable header gets below.
  if (!kind || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kDecodeLimitBytes;
  const auto fileBytes = static_cast<std::uint64_t>(st.st_size);
  if (fileBytes > kDecodeLimitBytes) return kDecodeLimitBytes;  // refused unread
  // The header lies at the start, but a TIFF's layout may lie anywhere.
  constexpr std::uint64_t kHead = 1 << 20;
  // Only the first MiB is read, which holds the header of a JPEG, PNG or BMP file.
  std::optional<DecodedSize> decoded = DecodedImageSize(ReadStart(path, kHead), *kind);
  if (!decoded && *kind == ImageFileKind::kTiff && fileBytes > kHead)
    decoded = DecodedImageSize(ReadStart(path, fileBytes), *kind);
  // Past this check the need is the larger of the loading peak and the scoring peak. For example,
  // a 200000-byte colour JPEG of 1000 x 1000 gives 200000 + 4000000 + 1000000 = 5200000 for
  // loading. With 3 scoring bytes per pixel it gives 3000000 for scoring, so the need is 5200000.
  if (!decoded || decoded->bytes > kDecodeLimitBytes) return kDecodeLimitBytes;  // refused
  // While the raster (a byte a pixel) is made from the decoded image, the
  // file's bytes are held as well.
  return std::max(fileBytes + decoded->bytes + decoded->pixels,
                  decoded->pixels * scoringBytesPerPixel);
}

MemoryBudget& FieldImageMemory() {
  // A function-local static, built once on the first call, so every caller shares one budget sized
  // at the decode limit.
  static MemoryBudget budget(kDecodeLimitBytes);
  return budget;
}

bool IsFieldImageName(const std::string& path) {
  return KindOf(path).has_value();
}

std::unique_ptr<BitmapImageClass> LoadFieldImage(const std::string& path, TBitmap* display,
                                                 std::string* reason) {
  LogMessage("entering LoadFieldImage(" + path + ")...");
  // The deleter TBitmap_Destroy frees the bitmap on every return path. The pointer is null only
  // when TBitmap_Create could not allocate it.
  std::unique_ptr<TBitmap, bool (*)(TBitmap*)> bitmap(TBitmap_Create(), TBitmap_Destroy);
  std::unique_ptr<BitmapImageClass> image;
  std::string why;
  if (bitmap == nullptr) {
    why = "out of memory";
  } else if (Decode(path, bitmap.get(), why)) {
    image = WorkspaceRasterOf(*bitmap);
    // The raster is treated as failed when it comes back empty, so a bitmap that decoded but could
    // not be converted still yields no image.
    if (image->IsEmpty()) {
      why = "its pixels could not be converted";
      LogMessage("ERROR: " + path + " could not be made into a raster image!!!");
      image.reset();
    } else {
      if (display != nullptr) {
        // The pixels are moved to `display` only after the raster exists, so a failed load leaves
        // `display` as it was.
        display->image = std::move(bitmap->image);
        display->format = bitmap->format;
      }
    }
  } else if (why.empty()) {
    // Failures that log without filling `why`, such as those from TBitmap_Assign, still get a
    // reason in words.
    why = "it could not be decoded";
  }
  // `reason` is written only on failure, so on success the caller's string keeps its old content.
  if (image == nullptr && reason != nullptr) *reason = why;
  LogMessage(std::string("exiting  LoadFieldImage(") + (image ? "SUCCESS" : "FAILURE") + ")...");
  return image;
}
