/*
 * Checks the raw bytes of JPEG, PNG, BMP and TIFF files before the toolkit decodes them, and
 * estimates the decoded size from headers alone. CheckImageFile hands the bytes to a per-kind
 * check that walks the format's structure and returns a reason in words, or nothing. The JPEG
 * check walks segments up to the first scan, the PNG check verifies every chunk's CRC and inflates
 * the image data, the BMP check reads headers and row bytes, and TIFF uses the TiffLayout helpers.
 * Every check compares decoded bytes against the limit through CheckSize and the same per-pixel
 * byte counts that DecodedImageSize's header-only readers use, so the memory estimate and the
 * refusal agree. The byte readers do no bounds checks, so each caller checks lengths first.
 */
#include "ImageFileChecks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "TiffLayout.h"

namespace {

using Bytes = std::string_view;

// These readers index without checks, so callers must first make sure that `at` plus the field's
// width is within `b`.
std::uint32_t U8(Bytes b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}
std::uint32_t BE16(Bytes b, std::size_t at) {
  return U8(b, at) << 8 | U8(b, at + 1);
}
std::uint32_t BE32(Bytes b, std::size_t at) {
  return BE16(b, at) << 16 | BE16(b, at + 2);
}
std::uint32_t LE16(Bytes b, std::size_t at) {
  return U8(b, at) | U8(b, at + 1) << 8;
}
std::uint32_t LE32(Bytes b, std::size_t at) {
  return LE16(b, at) | LE16(b, at + 2) << 16;
}

std::string N(std::uint64_t value) {
  return std::to_string(value);
}

std::string CutOff(Bytes b) {
  return "cut off after " + N(b.size()) + " bytes";
}

// What the bytes hold when they are not the kind expected, as far as known.
std::string Content(Bytes b) {
  // These signatures only name what a file holds in the message. They never let a file pass as a
  // different kind.
  if (b.substr(0, 3) == Bytes("\xFF\xD8\xFF", 3)) return "a JPEG image";
  if (b.substr(0, 8) == Bytes("\x89PNG\r\n\x1A\n", 8)) return "a PNG image";
  if (b.substr(0, 2) == "BM") return "a BMP image";
  if (b.substr(0, 4) == "GIF8") return "a GIF image";
  if (b.substr(0, 4) == Bytes("II*\0", 4) || b.substr(0, 4) == Bytes("MM\0*", 4))
    return "a TIFF image";
  if (b.substr(0, 5) == "%PDF-") return "a PDF document";
  // A file counts as text when its first 512 bytes are all printable or whitespace. Any other byte
  // makes the content unknown, and the message then leaves out the parenthesis.
  const Bytes start = b.substr(0, 512);
  for (char c : start)
    if (!std::isprint(static_cast<unsigned char>(c)) &&
        !std::isspace(static_cast<unsigned char>(c)))
      return {};
  return "text";
}

std::string NotA(ImageFileKind kind, Bytes b) {
  const std::string content = Content(b);
  return std::string("not a ") + ImageFileKindName(kind) + " file" +
         (content.empty() ? "" : " (it holds " + content + ")");
}

// The reason a width and height cannot be decoded, or nothing.
std::optional<std::string> CheckSize(std::int64_t width, std::int64_t height,
                                     std::uint64_t bytesPerPixel, std::uint64_t limitBytes) {
  // Width and height arrive signed so that a negative BMP field or a missing JPEG frame is caught
  // here.
  if (width <= 0 || height <= 0)
    return "its size is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  // The product is in 64 bits, so 100000 x 100000 x 1 = 10^10 compares correctly. The message
  // states the limit in whole MB, as limitBytes >> 20.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * bytesPerPixel >
      limitBytes)
    return "its " + N(static_cast<std::uint64_t>(width)) + " x " +
           N(static_cast<std::uint64_t>(height)) + " pixels need more than " + N(limitBytes >> 20) +
           " MB";
  return std::nullopt;
}

// Bytes a decoded pixel takes, by what the file's header says.
std::uint64_t JpegBytesPerPixel(std::uint32_t components) {
  // One component is grey, at 1 byte. Anything else is counted as 4 bytes for a colour pixel.
  return components == 1 ? 1 : 4;
}
std::uint64_t PngBytesPerPixel(std::uint32_t colourType, std::uint32_t depth) {
  // By PNG colour type, 0 is grey (2 bytes at 16-bit depth), 3 is palette indices and 4 is grey
  // with alpha. Types 2 and 6 (colour and colour with alpha) take 8 bytes at 16 bits and 4 bytes
  // otherwise.
  return colourType == 0   ? (depth == 16 ? 2 : 1)
         : colourType == 3 ? 1
         : colourType == 4 ? 4
                           : (depth == 16 ? 8 : 4);
}
std::uint64_t BmpBytesPerPixel(std::uint32_t bits) {
  return bits <= 8 ? 1 : 4;
}
// 8-bit grey 1 byte a pixel, 16-bit grey 2, colour 4 or 8.
std::uint64_t TiffBytesPerPixel(const TiffLayout& layout) {
  // For example, 16 bits with 3 samples gives 2 x 4 = 8 bytes, 8-bit grey gives 1, and 1-bit
  // bilevel gives max(1, 0) x 1 = 1.
  return std::max(1u, layout.bitsPerSample / 8) * (layout.samplesPerPixel > 2 ? 4 : 1);
}

bool IsFrameMarker(std::uint32_t m) {
  // These are the JPEG start-of-frame markers. C4 (Huffman tables), C8 (reserved) and CC
  // (arithmetic conditioning) are excluded although they lie in the range.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Segments from the start marker to the first scan; the frame header gives
// the size. A whole file has an end marker after the scan.
std::optional<std::string> CheckJpeg(Bytes b, std::uint64_t limit) {
  if (b.size() < 3 || b.substr(0, 3) != Bytes("\xFF\xD8\xFF", 3))
    return NotA(ImageFileKind::kJpeg, b);
  // The walk starts at byte 2, on the 0xFF that follows the start-of-image marker.
  std::size_t pos = 2;
  std::int64_t width = -1, height = -1;
  std::uint32_t components = 0;
  while (true) {
    if (pos >= b.size()) return CutOff(b);
    if (U8(b, pos) != 0xFF) return "damaged (no marker at byte " + N(pos) + ")";
    while (pos < b.size() && U8(b, pos) == 0xFF) ++pos;
    if (pos >= b.size()) return CutOff(b);
    const std::uint32_t marker = U8(b, pos++);
    // These markers (TEM, a repeated SOI and RST0 to RST7) carry no length field, so the walk
    // moves straight on.
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9) return "damaged (it ends before its image data)";
    if (pos + 2 > b.size()) return CutOff(b);
    const std::uint32_t length = BE16(b, pos);
    // The length field counts its own 2 bytes, so a value below 2 cannot be valid.
    if (length < 2) return "damaged (a segment of length " + N(length) + " at byte " + N(pos) + ")";
    if (pos + length > b.size()) return CutOff(b);
    if (IsFrameMarker(marker) && length >= 8) {
      // The frame header is the 2-byte length, 1 byte of precision, height at +3, width at +5 and
      // the component count at +7.
      height = BE16(b, pos + 3);
      width = BE16(b, pos + 5);
      components = U8(b, pos + 7);
    }
    pos += length;
    // SOS (0xDA) ends the walk. Its length covers only the scan header, so `pos` then points at
    // the entropy-coded data.
    if (marker == 0xDA) break;
  }
  if (width < 0) return "damaged (it has no frame header)";
  if (auto problem = CheckSize(width, height, JpegBytesPerPixel(components), limit)) return problem;
  // The last end-of-image marker must come after the scan header; otherwise the file counts as
  // truncated.
  const std::size_t end = b.rfind(Bytes("\xFF\xD9", 2));
  if (end == Bytes::npos || end < pos) return CutOff(b);
  return std::nullopt;
}

bool ValidPngDepth(std::uint32_t colourType, std::uint32_t depth) {
  // Only colour types 0, 2, 3, 4 and 6 are valid, each with its own set of depths as the PNG
  // standard gives them. Any other type returns false.
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// The bytes of each row in the image data (a filter byte and the pixels),
// pass by pass for an interlaced image.
std::vector<std::uint64_t> RowSizes(std::uint64_t width, std::uint64_t height,
                                    std::uint64_t bitsPerPixel, bool interlaced) {
  // The vector is flat: group k's row length is at 2k and its row count at 2k+1.
  std::vector<std::uint64_t> rows;  // (row bytes, count) pairs
  auto add = [&](std::uint64_t w, std::uint64_t h) {
    if (w == 0 || h == 0) return;
    // One filter byte, plus the pixel bits rounded up to whole bytes. For example, width 10 at 1
    // bit gives 1 + (10 + 7) / 8 = 3.
    rows.push_back(1 + (w * bitsPerPixel + 7) / 8);
    rows.push_back(h);
  };
  if (!interlaced) {
    add(width, height);
    return rows;
  }
  // Each entry is one pass's first column, first row, column step and row step, as the formula
  // below uses them. Passes with no columns or no rows are dropped by `add`.
  static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  for (const auto& p : kPass)
    add((width + p[2] - 1 - p[0]) / p[2], (height + p[3] - 1 - p[1]) / p[3]);
  return rows;
}

// Unpacks the image data, the parts one after the other as one stream, and
// checks that it holds every row, each with a known filter type.
std::optional<std::string> CheckImageData(const std::vector<Bytes>& packed,
                                          const std::vector<std::uint64_t>& rows) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return "its image data cannot be unpacked (out of memory)";
  std::size_t part = 0;
  // Moves on to the next non-empty IDAT part whenever zlib has used up its input, so the chunks
  // inflate as one stream.
  auto feed = [&] {
    while (z.avail_in == 0 && part < packed.size()) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed[part].data()));
      z.avail_in = static_cast<uInt>(packed[part].size());
      ++part;
    }
  };
  std::array<unsigned char, 65536> out;
  std::size_t group = 0;
  // `group` indexes a pair in `rows`, `rowsLeft` counts the rows still due in that group, and
  // `inRow` counts the bytes still due in the current row.
  std::uint64_t rowsLeft = rows.empty() ? 0 : rows[1], inRow = 0;  // bytes left in this row
  std::optional<std::string> problem;
  int status = Z_OK;
  while (!problem && group < rows.size()) {
    feed();
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    const std::size_t got = out.size() - z.avail_out;
    for (std::size_t i = 0; i < got && group < rows.size();) {
      if (inRow == 0) {
        // The first byte of each row is its filter type, and only 0 to 4 are defined.
        if (out[i] > 4) {
          problem = "damaged (a row of its image data has the unknown filter " + N(out[i]) + ")";
          break;
        }
        inRow = rows[group];
      }
      const std::uint64_t take = std::min<std::uint64_t>(inRow, got - i);
      inRow -= take;
      i += take;
      // When a row ends, one row is counted off the group. When the group is used up, the walk
      // moves to the next pair and loads that pair's row count.
      if (inRow == 0 && --rowsLeft == 0 && (group += 2) < rows.size()) rowsLeft = rows[group + 1];
    }
    // The loop stops when the stream ends or on a real zlib error. Z_BUF_ERROR only means that no
    // progress was possible on this round.
    if (status == Z_STREAM_END || (status != Z_OK && status != Z_BUF_ERROR)) break;
    // No progress, no input left and no more parts means the compressed data ran out before the
    // rows did.
    if (status == Z_BUF_ERROR && z.avail_in == 0 && part == packed.size()) break;
  }
  inflateEnd(&z);
  if (problem) return problem;
  if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
    return "damaged (its image data cannot be unpacked)";
  // The stream ended or ran out while rows were still due.
  if (group < rows.size()) return "damaged (its image data ends early)";
  return std::nullopt;
}

std::string ChunkName(Bytes type) {
  // Any non-letter byte gives "a", which reads naturally in messages ("a chunk fails...") and
  // marks a chunk name as invalid further down.
  for (char c : type)
    if (!std::isalpha(static_cast<unsigned char>(c))) return "a";
  return "its " + std::string(type);
}

// Every chunk whole and matching its checksum, the header first and valid,
// a palette where one is needed, no unknown essential chunk, the end chunk
// last, and image data that unpacks to every row.
std::optional<std::string> CheckPng(Bytes b, std::uint64_t limit) {
  if (b.size() < 8 || b.substr(0, 8) != Bytes("\x89PNG\r\n\x1A\n", 8))
    return NotA(ImageFileKind::kPng, b);
  std::size_t pos = 8;
  bool header = false, palette = false;
  std::uint32_t width = 0, height = 0, depth = 0, colourType = 0, interlace = 0;
  std::vector<Bytes> packed;  // the image data chunks' contents, in order
  bool anyData = false;
  while (true) {
    if (b.size() - pos < 12) return CutOff(b);
    const std::uint64_t length = BE32(b, pos);
    const Bytes type = b.substr(pos + 4, 4);
    // The data is clamped to the bytes present, so that substr stays in range before the length
    // checks below.
    const Bytes data = b.substr(pos + 8, std::min<std::uint64_t>(length, b.size() - pos - 8));
    // A PNG chunk length is limited to 2^31 - 1.
    if (length > 0x7FFFFFFF) return "damaged (" + ChunkName(type) + " chunk is too long)";
    if (b.size() - pos - 12 < length) return CutOff(b);
    // The CRC covers the type and the data, but not the length field.
    if (Crc32(b.substr(pos + 4, 4 + length)) != BE32(b, pos + 8 + length))
      return "damaged (" + ChunkName(type) + " chunk fails its checksum)";
    // The name is checked after the checksum, so a damaged chunk with a bad name is reported as
    // failing its checksum.
    if (ChunkName(type) == "a") return "damaged (a chunk without a name at byte " + N(pos) + ")";
    if (!header) {
      if (type != "IHDR" || length != 13) return "damaged (it does not start with its header)";
      // IHDR holds width, height, depth, colour type, compression, filter and interlace.
      // Compression and filter must both be 0, and interlace must be 0 or 1.
      width = BE32(data, 0);
      height = BE32(data, 4);
      depth = U8(data, 8);
      colourType = U8(data, 9);
      interlace = U8(data, 12);
      if (!ValidPngDepth(colourType, depth) || U8(data, 10) != 0 || U8(data, 11) != 0 ||
          interlace > 1)
        return "damaged (its header holds an unknown pixel layout)";
      if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return "damaged (its header is invalid)";
      // The PNG decoder takes no side longer than this, however few pixels.
      constexpr std::uint32_t kLongestSide = 1000000;
      if (width > kLongestSide || height > kLongestSide)
        return "its " + N(width) + " x " + N(height) + " pixels have a side longer than " +
               N(kLongestSide) + " pixels, more than PNG files are read with";
      if (auto problem = CheckSize(width, height, PngBytesPerPixel(colourType, depth), limit))
        return problem;
      header = true;
    } else if (type == "IHDR") {
      return "damaged (it has a second header)";
    } else if (type == "PLTE") {
      // A palette holds 1 to 256 RGB triples.
      if (length == 0 || length % 3 != 0 || length > 768) return "damaged (its palette is invalid)";
      palette = true;
    } else if (type == "IDAT") {
      // The palette must come before the first IDAT chunk of a palette image.
      if (colourType == 3 && !palette) return "damaged (its palette is missing)";
      packed.push_back(data);
      anyData |= !data.empty();
    } else if (type != "IEND" && std::isupper(static_cast<unsigned char>(type[0]))) {
      return "damaged (it holds the unknown essential chunk " + std::string(type) + ")";
    }
    pos += 12 + length;
    if (type == "IEND") break;
  }
  // IDAT chunks may all be empty, which leaves nothing to inflate.
  if (!anyData) return "damaged (it holds no image data)";
  // These are samples per pixel, indexed by colour type. Entries 1 and 5 are never read, because
  // ValidPngDepth rejects those types.
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  return CheckImageData(
      packed,
      RowSizes(width, height, std::uint64_t{depth} * kChannels[colourType], interlace == 1));
}

// The headers, the size, and uncompressed rows that fit in the file.
std::optional<std::string> CheckBmp(Bytes b, std::uint64_t limit) {
  if (b.size() < 2 || b.substr(0, 2) != "BM") return NotA(ImageFileKind::kBmp, b);
  if (b.size() < 18) return CutOff(b);
  const std::uint32_t infoSize = LE32(b, 14);
  // 12 bytes is the smallest header (the core header), and anything below 40 is read as that
  // header.
  if (infoSize < 12) return "damaged (its info header is " + N(infoSize) + " bytes long)";
  const bool core = infoSize < 40;
  if (b.size() < 14 + (core ? 12u : 40u)) return CutOff(b);
  std::int64_t width, height;
  std::uint32_t bits, compression = 0;
  if (core) {
    // The core header stores 16-bit unsigned width and height, while later headers store signed
    // 32-bit values. A negative height there marks a top-down image, so its absolute value is
    // used.
    width = LE16(b, 18);
    height = LE16(b, 20);
    bits = LE16(b, 24);
  } else {
    width = static_cast<std::int32_t>(LE32(b, 18));
    height = static_cast<std::int32_t>(LE32(b, 22));
    bits = LE16(b, 28);
    compression = LE32(b, 30);
  }
  if (auto problem = CheckSize(width, std::llabs(height), BmpBytesPerPixel(bits), limit))
    return problem;
  std::uint64_t need = LE32(b, 10);
  // Only uncompressed data (BI_RGB or BITFIELDS) has a known size. Rows are padded to 4 bytes:
  // width 10 at 24 bits gives (240 + 31) / 32 x 4 = 32 bytes.
  if (compression == 0 || compression == 3)
    need += static_cast<std::uint64_t>((width * bits + 31) / 32 * 4) *
            static_cast<std::uint64_t>(std::llabs(height));
  // Byte 10 is the offset of the pixel data, so the need is that offset plus all the rows.
  if (need > b.size()) return "cut off after " + N(b.size()) + " of " + N(need) + " bytes";
  return std::nullopt;
}

// The first page's tags, its size, and samples, compression and strips the
// decoder reads.
std::optional<std::string> CheckTiff(Bytes b, std::uint64_t limit) {
  if (!LooksLikeTiff(b)) return NotA(ImageFileKind::kTiff, b);
  TiffLayout layout;
  if (auto problem = ReadTiffLayout(b, layout)) return problem;
  if (auto problem = CheckSize(layout.width, layout.height, TiffBytesPerPixel(layout), limit))
    return problem;
  return TiffLayoutProblem(layout, b.size());
}

using Size = std::optional<DecodedSize>;

Size Pixels(std::int64_t width, std::int64_t height, std::uint64_t bytesPerPixel) {
  // These return nothing where CheckSize would give a reason, so an unusable header counts as an
  // unknown size.
  if (width <= 0 || height <= 0) return std::nullopt;
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  return DecodedSize{pixels, pixels * bytesPerPixel};
}

Size JpegDecodedBytes(Bytes b) {
  if (b.substr(0, 3) != Bytes("\xFF\xD8\xFF", 3)) return std::nullopt;
  // This mirrors CheckJpeg's segment walk, but it stops at the first frame header. It gives up at
  // a scan or end marker, or where the head runs out.
  for (std::size_t pos = 2; pos + 4 <= b.size();) {
    if (U8(b, pos) != 0xFF) return std::nullopt;
    while (pos < b.size() && U8(b, pos) == 0xFF) ++pos;
    if (pos + 3 > b.size()) return std::nullopt;
    const std::uint32_t marker = U8(b, pos++);
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
    const std::uint32_t length = BE16(b, pos);
    if (length < 2) return std::nullopt;
    if (IsFrameMarker(marker)) {
      if (length < 8 || pos + 8 > b.size()) return std::nullopt;
      return Pixels(BE16(b, pos + 5), BE16(b, pos + 3), JpegBytesPerPixel(U8(b, pos + 7)));
    }
    pos += length;
  }
  return std::nullopt;
}

Size PngDecodedBytes(Bytes b) {
  // IHDR always comes first, so its fields sit at fixed offsets: width 16, height 20, depth 24,
  // colour type 25.
  if (b.size() < 33 || b.substr(0, 8) != Bytes("\x89PNG\r\n\x1A\n", 8) || b.substr(12, 4) != "IHDR")
    return std::nullopt;
  const std::uint32_t depth = U8(b, 24), colourType = U8(b, 25);
  if (!ValidPngDepth(colourType, depth)) return std::nullopt;
  return Pixels(BE32(b, 16), BE32(b, 20), PngBytesPerPixel(colourType, depth));
}

Size BmpDecodedBytes(Bytes b) {
  if (b.size() < 18 || b.substr(0, 2) != "BM") return std::nullopt;
  const std::uint32_t infoSize = LE32(b, 14);
  if (infoSize < 12) return std::nullopt;
  if (infoSize < 40)
    return b.size() < 26 ? std::nullopt
                         : Pixels(LE16(b, 18), LE16(b, 20), BmpBytesPerPixel(LE16(b, 24)));
  if (b.size() < 30) return std::nullopt;
  const std::int64_t height = static_cast<std::int32_t>(LE32(b, 22));
  return Pixels(static_cast<std::int32_t>(LE32(b, 18)), std::llabs(height),
                BmpBytesPerPixel(LE16(b, 28)));
}

Size TiffDecodedBytes(Bytes b) {
  if (!LooksLikeTiff(b)) return std::nullopt;
  TiffLayout layout;
  // ReadTiffLayout returns a problem when it fails, so any problem here means the size is unknown.
  if (ReadTiffLayout(b, layout)) return std::nullopt;
  return Pixels(layout.width, layout.height, TiffBytesPerPixel(layout));
}

}  // namespace

std::optional<DecodedSize> DecodedImageSize(std::string_view head, ImageFileKind kind) {
  switch (kind) {
    case ImageFileKind::kJpeg:
      return JpegDecodedBytes(head);
    case ImageFileKind::kPng:
      return PngDecodedBytes(head);
    case ImageFileKind::kTiff:
      return TiffDecodedBytes(head);
    default:
      // BMP is the fallback case for every switch here, just as the loader maps only the four
      // kinds.
      return BmpDecodedBytes(head);
  }
}

const char* ImageFileKindName(ImageFileKind kind) {
  switch (kind) {
    case ImageFileKind::kJpeg:
      return "JPEG";
    case ImageFileKind::kPng:
      return "PNG";
    case ImageFileKind::kTiff:
      return "TIFF";
    default:
      return "BMP";
  }
}

std::optional<std::string> CheckImageFile(std::string_view bytes, ImageFileKind kind,
                                          std::uint64_t limitBytes) {
  // An empty file is reported the same way for every kind, before any per-kind check runs.
  if (bytes.empty()) return "the file is empty";
  switch (kind) {
    case ImageFileKind::kJpeg:
      return CheckJpeg(bytes, limitBytes);
    case ImageFileKind::kPng:
      return CheckPng(bytes, limitBytes);
    case ImageFileKind::kTiff:
      return CheckTiff(bytes, limitBytes);
    default:
      return CheckBmp(bytes, limitBytes);
  }
}

// zlib's CRC-32 is the one of PNG chunks, and works on several bytes at a
// time; lengths beyond its 32-bit count are fed in parts.
std::uint32_t Crc32(std::string_view bytes) {
  // crc32's length parameter is a uInt, so the bytes are fed in 1 GiB pieces.
  uLong crc = crc32(0L, Z_NULL, 0);
  while (!bytes.empty()) {
    const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), part);
    bytes.remove_prefix(part);
  }
  return static_cast<std::uint32_t>(crc);
}
