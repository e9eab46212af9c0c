#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CometGridLayout.h"
#include "CometRecords.h"
#include "DataSetPlace.h"

// One comet looked at closely: which it is (so a selection follows it
// through sorts and redraws), what the inspector shows of it, and where it
// lies in its field of view.

// A comet of a data set by what names it: its thumbnail name and, in a
// folder's data set, its source image.
struct CometKey {
  std::string name;
  std::optional<std::size_t> source;
  bool operator==(const CometKey&) const = default;
};
CometKey KeyOf(const CometRecord& comet);
// The record index of the comet with that key, or nothing.
std::optional<std::uint32_t> FindComet(const WellRecord& well, const CometKey& key);

// The inspector's texts for one comet: a title, the image it came from,
// its centre and size in picture pixels, a note when it is outsized or
// deleted, and the eighteen metrics by name with their stored values.
struct CometDescription {
  std::string title;
  std::string image;
  std::string position;
  std::string size;
  std::string note;
  std::vector<std::pair<std::string, std::string>> metrics;
};
CometDescription DescribeComet(const WellRecord& well, std::uint32_t index,
                               const DataSetPlace& place, const ThumbnailSize& typical);
// A metric's stored value as the inspector writes it: six decimals, as the
// spreadsheet does, "nan" and "inf" as such.
std::string InspectorValueText(float value);

// Where a comet lies in its image as the field of view shows it (not
// turned), in pixels from the top left: its box in the turned picture it
// was scored on (its centre stored with rows counted from the bottom, its
// thumbnail's size), turned back by `rotation` degrees counter-clockwise
// (0, 90, 180, 270) for a picture of `width` x `height` as shown. Nothing
// when the rotation is none of those.
struct PictureBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureBox&) const = default;
};
std::optional<PictureBox> CometBoxInImage(const CometRecord& comet, int rotation, int width,
                                          int height);

// The turn a stored data set's image was scored at (0 when the file cannot
// be read or holds none of 0, 90, 180, 270); reads its header only.
int StoredRotationOf(const std::string& dataSetPath);
