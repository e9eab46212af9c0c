/*
 * Holds the review's option choices and its last grid layout, and delegates every computation to
 * free functions, passing them the data set it is given. LayOutGrid refreshes the display-window
 * pass and the layout that Cell, CometAt and HeadColumnAt then read. Its results are therefore
 * only as current as the last LayOutGrid call.
 */
#include "ReviewModel.h"

#include <algorithm>

#include "ThumbnailFiles.h"
#include "WellSort.h"

bool ReviewModel::ChooseMetricFromList(int listIndex) {
  metric_ = MetricOfListIndex(listIndex);
  // An index outside 0..kMetricCount-1, such as -1, is replaced by kTailDNA and returns true. A
  // valid index is kept as it is and returns false.
  return metric_ != listIndex;
}

void ReviewModel::SetWindowItems(int minItem, int maxItem) {
  lo_ = WindowBoundOfItem(minItem);
  hi_ = WindowBoundOfItem(maxItem);
}

const char* ReviewModel::Extension() const {
  return ThumbnailExtension(profiled_);
}

HistogramPicture ReviewModel::Histogram(WellRecord& well, const std::string& bucketText,
                                        int height) const {
  return PlanHistogram(well, metric_, bucketText, height);
}

StatisticsTexts ReviewModel::Labels(const WellRecord& well) const {
  return StatisticsLabelTexts(well, metric_);
}

void ReviewModel::SetThumbnailSize(int percent) {
  thumbnailSize_ = std::clamp(percent, kMinThumbnailSize, kMaxThumbnailSize);
}

const GridLayout& ReviewModel::LayOutGrid(WellRecord& well, int textHeight, int viewWidth,
                                          std::int32_t& undoCometIndex) {
  // Without comets the old pass and cell map are dropped, so a later CometAt finds nothing. The
  // data set itself is neither sorted nor measured.
  if (well.CometCount == 0 || well.Comets == nullptr) {
    pass_ = {};
    layout_.columns = layout_.rows = 0;
    layout_.cells.clear();
    return layout_;
  }
  pass_ = RunDisplayWindowPass(well, metric_, lo_, hi_);
  // The layout is sized from the comets the display window lets through.
  layout_ = ComputeGridLayout({pass_.shown, TypicalThumbnailSize(well), thumbnailSize_},
                              textHeight, viewWidth);
  // The sort must come before FillCellMap, because the cell map is filled from the records in
  // their sorted order.
  SortThisWell(well, metric_, descending_, undoCometIndex);
  FillCellMap(layout_, well);
  return layout_;
}

std::optional<CometCell> ReviewModel::Cell(const WellRecord& well, int cell) const {
  return DescribeCell(layout_, well, metric_, cell);
}

std::optional<std::uint32_t> ReviewModel::CometAt(const WellRecord& well, int x, int y) const {
  const std::optional<std::uint32_t> record = layout_.CometAt(x, y);
  // The layout may be older than the data set, so a record index the data set no longer holds is
  // treated as a miss.
  if (!record || *record >= HeldComets(well)) return std::nullopt;
  return record;
}

std::int16_t ReviewModel::HeadColumnAt(int x, int thumbnailWidth, double scale) const {
  return ManualHeadColumn(layout_, x, thumbnailWidth, scale);
}
