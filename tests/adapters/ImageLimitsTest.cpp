// How large an image the program reads, what loading and scoring it is
// counted at, and file names that are not UTF-8.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QImage>
#include <string>

#include "AppPaths.h"
#include "FieldImageLoader.h"
#include "ImageFileChecks.h"
#include "SystemInfo.h"
#include "TestSupport.h"
#include "ToolkitWrappers.h"

using namespace testing_support;

namespace {

std::string BE32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  return BE32(static_cast<std::uint32_t>(data.size())) + type + data + BE32(Crc32(type + data));
}

// An 8-bit grey PNG, black but for one bright pixel row in the middle; the
// rows are packed one by one, so that only the small file is ever held.
std::string GreyPng(std::uint32_t width, std::uint32_t height) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 1), Z_OK);
  std::string packed, out(1 << 16, '\0');
  const std::string black(width + 1, '\0');
  std::string bright = black;
  for (std::size_t x = 1; x < bright.size(); ++x) bright[x] = '\xC8';
  for (std::uint32_t r = 0; r < height; ++r) {
    const std::string& row = r == height / 2 ? bright : black;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = r + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      packed.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  const std::string header = BE32(width) + BE32(height) + std::string("\x08\0\0\0\0", 5);
  return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", header) + Chunk("IDAT", packed) + Chunk("IEND", "");
}

class ImageLimitsTest : public ::testing::Test {
 protected:
  TempDir dir_;
  RecordingMessageBoxProvider boxes_;
  ScopedMessageBoxProvider scoped_{boxes_};
};

// An 8-bit grey image of 11590 x 11590 pixels (more than 2^27, 128 MB of
// pixels) is within the 512 MB limit, and is read; the one case of that
// size, since decoding it takes a second and a few hundred megabytes.
TEST_F(ImageLimitsTest, AGreyImageOfMoreThan2To27PixelsIsRead) {
  constexpr std::uint32_t kSide = 11590;
  static_assert(std::uint64_t{kSide} * kSide > (std::uint64_t{1} << 27));
  const std::string path = dir_ / "big.png";
  WriteFile(path, GreyPng(kSide, kSide));
  std::string reason;
  const std::unique_ptr<BitmapImageClass> image = LoadFieldImage(path, nullptr, &reason);
  ASSERT_NE(image, nullptr) << reason;
  EXPECT_EQ(image->Bitmap.bmWidth, static_cast<int>(kSide));
  EXPECT_EQ(image->Bitmap.bmHeight, static_cast<int>(kSide));
  EXPECT_EQ(image->GetScanLine(kSide - 1 - kSide / 2)[kSide / 3], 0xC8);  // rows bottom-up
  EXPECT_EQ(image->GetScanLine(0)[0], 0);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// The size of the decoded pixels is read from the file's first bytes, as
// the checks count them.
TEST_F(ImageLimitsTest, DecodedSizesComeFromTheHeader) {
  QImage grey(30, 20, QImage::Format_Grayscale8), colour(30, 20, QImage::Format_RGB32);
  grey.fill(7);
  colour.fill(qRgb(1, 2, 3));
  auto bytesOf = [&](const QImage& image, const char* format) {
    const std::string path = dir_ / (std::string("x.") + format);
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return ReadFile(path);
  };
  const std::string png = GreyPng(11590, 11590);
  struct Case {
    const char* name;
    std::string head;
    ImageFileKind kind;
    std::uint64_t pixels, bytes;  // 0: nothing told
  };
  const Case cases[] = {
      {"big grey PNG", png.substr(0, 33), ImageFileKind::kPng, 11590ull * 11590, 11590ull * 11590},
      {"grey JPEG", bytesOf(grey, "jpg"), ImageFileKind::kJpeg, 600, 600},
      {"colour JPEG", bytesOf(colour, "jpg"), ImageFileKind::kJpeg, 600, 2400},
      {"colour PNG", bytesOf(colour, "png"), ImageFileKind::kPng, 600, 2400},
      {"grey BMP", bytesOf(grey, "bmp"), ImageFileKind::kBmp, 600, 600},
      {"colour BMP", bytesOf(colour, "bmp"), ImageFileKind::kBmp, 600, 2400},
      {"cut PNG header", png.substr(0, 20), ImageFileKind::kPng, 0, 0},
      {"JPEG named PNG", bytesOf(grey, "jpg"), ImageFileKind::kPng, 0, 0},
      {"text", "just some text", ImageFileKind::kJpeg, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<DecodedSize> size = DecodedImageSize(c.head, c.kind);
    if (c.pixels == 0) {
      EXPECT_FALSE(size.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(size.has_value()) << c.name;
    EXPECT_EQ(size->pixels, c.pixels) << c.name;
    EXPECT_EQ(size->bytes, c.bytes) << c.name;
  }
}

// Loading is counted at the file, its decoded pixels and the raster;
// scoring at its bytes a pixel, when more. What cannot be told, or is
// beyond the limit, counts as the whole limit.
TEST_F(ImageLimitsTest, AnImagesNeedIsCountedFromItsHeader) {
  const std::string small = dir_ / "small.png", big = dir_ / "big.png";
  WriteFile(small, GreyPng(100, 50));
  WriteFile(big, GreyPng(11590, 11590));
  WriteFile(dir_ / "text.png", "not an image");
  WriteFile(dir_ / "huge.png", GreyPng(1, 1).replace(16, 8, BE32(100000) + BE32(100000)));
  const std::uint64_t smallFile = ReadFile(small).size(), bigFile = ReadFile(big).size();
  const std::uint64_t bigPixels = 11590ull * 11590;
  EXPECT_EQ(FieldImageMemoryNeed(small, 2), smallFile + 5000 + 5000);
  EXPECT_EQ(FieldImageMemoryNeed(small, 1000), 5000u * 1000);
  EXPECT_EQ(FieldImageMemoryNeed(big, 2), bigFile + 2 * bigPixels);
  EXPECT_EQ(FieldImageMemoryNeed(big, 7), 7 * bigPixels);
  for (const char* name : {"text.png", "huge.png", "missing.png", "notes.txt"})
    EXPECT_EQ(FieldImageMemoryNeed(dir_ / name, 2), kDecodeLimitBytes) << name;
  EXPECT_EQ(FieldImageMemory().Capacity(), kDecodeLimitBytes);
}

// A name that is not UTF-8 (a Latin-1 "caf\xE9") is written and read by
// its bytes.
TEST_F(ImageLimitsTest, NamesThatAreNotUtf8AreWrittenAndReadAsTheyAre) {
  const std::string folder = dir_ / "caf\xE9";
  MakeFolders(folder);
  BitmapImageClass picture(40, 30, 8);
  picture.SetAllPixelsToValue(120);
  const std::string png = folder + "/caf\xE9.png", jpeg = folder + "/caf\xE9.jpg";
  ASSERT_TRUE(SaveRasterAsPng(picture, png));
  TJPEGImage* compressed = TJPEGImage_CreateFromImage(picture, 95);
  ASSERT_TRUE(TJPEGImage_SaveToFile(compressed, jpeg));
  TJPEGImage_Destroy(compressed);
  for (const std::string& path : {png, jpeg}) {
    EXPECT_TRUE(FileExists(path)) << path;
    std::string reason;
    const std::unique_ptr<BitmapImageClass> read = LoadFieldImage(path, nullptr, &reason);
    ASSERT_NE(read, nullptr) << reason;
    EXPECT_EQ(read->Bitmap.bmWidth, 40);
  }
  EXPECT_FALSE(FileExists(dir_ / "caf\xEF\xBF\xBD"));  // no folder of the replacement character
}

}  // namespace
