#include "CometInspection.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "CometMetrics.h"
#include "RecordCodec.h"
#include "AppPaths.h"

namespace {

std::string Format(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

}  // namespace

CometKey KeyOf(const CometRecord& comet) {
  return {ImageNameOf(comet), SourceImageOf(comet)};
}

std::optional<std::uint32_t> FindComet(const WellRecord& well, const CometKey& key) {
  if (well.Comets == nullptr) return std::nullopt;
  const std::uint32_t n = HeldComets(well);
  for (std::uint32_t i = 0; i < n; ++i) {
    const CometRecord& c = well.Comets[i];
    // The name compared in place: a redraw of 50 000 comets makes no copies.
    if (key.name.size() > sizeof c.ImageName ||
        std::strncmp(c.ImageName, key.name.c_str(), sizeof c.ImageName) != 0)
      continue;
    if (SourceImageOf(c) == key.source) return i;
  }
  return std::nullopt;
}

std::string InspectorValueText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return Format("%f", static_cast<double>(value));
}

CometDescription DescribeComet(const WellRecord& well, std::uint32_t index,
                               const DataSetPlace& place, const ThumbnailSize& typical) {
  CometDescription out;
  if (well.Comets == nullptr || index >= HeldComets(well)) return out;
  const CometRecord& c = well.Comets[index];
  out.title = "Comet " + ImageNameOf(c);
  if (!place.isFolder) {
    out.image = FileNameOf(place.imagePath);
  } else if (const std::optional<std::size_t> source = SourceImageOf(c);
             source && *source < place.images.size()) {
    out.image = FileNameOf(place.images[*source]);
  }
  out.position = Format("centre x %.1f, y %.1f px (y from the bottom)",
                        static_cast<double>(c.CenterX), static_cast<double>(c.CenterY));
  out.size = Format("%u \u00d7 %u px", static_cast<unsigned>(c.ImageWidth),
                    static_cast<unsigned>(c.ImageHeight));
  if (c.Deleted != 0)
    out.note = "deleted";
  else if (IsOutsized(c, typical))
    out.note = "outsized: far larger or longer than a typical comet here (a scale bar, a "
               "clump, text?)";
  for (int m = 0; m < kMetricCount; ++m)
    out.metrics.emplace_back(kMetricNames[m], InspectorValueText(c.Metrics[m]));
  return out;
}

std::optional<PictureBox> CometBoxInImage(const CometRecord& comet, int rotation, int width,
                                          int height) {
  const bool quarter = rotation == 90 || rotation == 270;
  if (!quarter && rotation != 0 && rotation != 180) return std::nullopt;
  // The box in the picture as scored: the centre is the middle of its
  // first and last columns, and of its first and last rows counted from
  // the bottom.
  const int w = comet.ImageWidth;
  const int h = comet.ImageHeight;
  const int scoredHeight = quarter ? width : height;
  const auto left = static_cast<int>(std::lround(comet.CenterX - (w - 1) / 2.0));
  const auto fromBottom = static_cast<int>(std::lround(comet.CenterY - (h - 1) / 2.0));
  const int top = scoredHeight - fromBottom - h;
  // Turned back: the scored picture was the shown one turned counter-
  // clockwise, so its point (x, y) from the top left lies at ...
  switch (rotation) {
    case 180:  // (width - 1 - x, height - 1 - y)
      return PictureBox{width - left - w, height - top - h, w, h};
    case 90:  // (width - 1 - y, x)
      return PictureBox{width - top - h, left, h, w};
    case 270:  // (y, height - 1 - x)
      return PictureBox{top, height - left - w, h, w};
    default:
      return PictureBox{left, top, w, h};
  }
}

int StoredRotationOf(const std::string& dataSetPath) {
  std::ifstream in(dataSetPath, std::ios::binary);
  std::array<std::uint8_t, kWellHeaderBytes> bytes{};
  if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return 0;
  WellHeader header;
  DecodeWellHeader(bytes.data(), header);
  const int turn = header.Rotation;
  return turn == 90 || turn == 180 || turn == 270 ? turn : 0;
}
