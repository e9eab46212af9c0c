/*
 * Lays out comet thumbnails in a grid and maps between screen positions and comet records.
 * TypicalThumbnailSize picks a cell size from the shown comets; ComputeGridLayout turns it, the
 * zoom and the view width into cell sizes, columns and rows with every cell -1; FillCellMap then
 * fills cells in record order with included, non-deleted comets. Hit tests, keyboard steps and
 * DescribeCell read that cell map. HeadColumnInCell inverts DescribeCell's head-line placement,
 * turning a click back into a thumbnail column.
 */
#include "CometGridLayout.h"

#include <algorithm>
#include <cmath>

#include "CometMetrics.h"
#include "ReviewTexts.h"

// Row-major. Example: 4 columns and 100×120 cells put cell 6 at left 200, top 120. `max(columns,
// 1)` keeps a zero column count from dividing by zero.
GridRect GridLayout::CellRect(int cell) const {
  const int left = (cell % std::max(columns, 1)) * cellWidth;
  const int top = (cell / std::max(columns, 1)) * cellHeight;
  return {left, top, left + cellWidth, top + cellHeight};
}

// Negative positions, and positions past the last row or column, hit no cell.
std::optional<int> GridLayout::CellAt(int x, int y) const {
  if (cellWidth <= 0 || cellHeight <= 0 || x < 0 || y < 0) return std::nullopt;
  const int column = x / cellWidth;
  const int row = y / cellHeight;
  if (column >= columns || row >= rows) return std::nullopt;
  return row * columns + column;
}

std::optional<std::uint32_t> GridLayout::CometAt(int x, int y) const {
  const std::optional<int> cell = CellAt(x, y);
  if (!cell || static_cast<std::size_t>(*cell) >= cells.size() || cells[*cell] < 0)
    return std::nullopt;
  return static_cast<std::uint32_t>(cells[*cell]);
}

// Half-open range of the cells in the rows that overlap [top, bottom). Example: cellHeight 100 and
// 3 columns, with top 150 and bottom 250, covers rows 1 and 2, giving {3, 9}.
std::pair<int, int> GridLayout::CellsBetween(int top, int bottom) const {
  if (cellHeight <= 0 || columns <= 0 || bottom <= top || bottom <= 0) return {0, 0};
  const int firstRow = std::clamp(top / cellHeight, 0, rows);
  const int lastRow = std::clamp((bottom - 1) / cellHeight + 1, firstRow, rows);
  return {firstRow * columns, lastRow * columns};
}

std::optional<int> GridLayout::CellOf(std::uint32_t record) const {
  const auto at = std::find(cells.begin(), cells.end(), static_cast<std::int32_t>(record));
  if (at == cells.end()) return std::nullopt;
  return static_cast<int>(at - cells.begin());
}

// FillCellMap fills from the front, so the first -1 ends the filled cells.
int GridLayout::FilledCells() const {
  const auto end = std::find(cells.begin(), cells.end(), -1);
  return static_cast<int>(end - cells.begin());
}

// Moves dx cells and dy rows, clamped to the filled cells; the sum is done in long long so it
// cannot overflow int. Example: 4 columns, cell 2 with dy 1 gives 6, or the last filled cell if
// fewer are filled. Returns -1 when no cell is filled.
int GridLayout::StepFrom(int cell, int dx, int dy) const {
  const int filled = FilledCells();
  if (filled == 0) return -1;
  const long long to = static_cast<long long>(cell) + dx + static_cast<long long>(dy) * columns;
  return static_cast<int>(std::clamp<long long>(to, 0, filled - 1));
}

namespace {

// Nearest rank: the smallest value with at least p % of the values at or
// below it. The values are thumbnail sides (16 bits): counted, not sorted.
int Percentile(const std::vector<int>& values, std::size_t p) {
  // rank = ceil(n·p/100), at least 1; for example 5 values at p 50 give rank 3. `values` must not
  // be empty, and each caller checks this first. Negative values count as 0.
  const std::size_t rank = std::max<std::size_t>((values.size() * p + 99) / 100, 1);
  const int largest = *std::max_element(values.begin(), values.end());
  std::vector<std::size_t> counts(static_cast<std::size_t>(std::max(largest, 0)) + 1);
  for (int v : values) ++counts[static_cast<std::size_t>(std::max(v, 0))];
  std::size_t seen = 0;
  for (std::size_t v = 0; v < counts.size(); ++v)
    if ((seen += counts[v]) >= rank) return static_cast<int>(v);
  return largest;
}

}  // namespace

// Only included, non-deleted comets count; with none, a default size is returned.
ThumbnailSize TypicalThumbnailSize(const WellRecord& well) {
  std::vector<ThumbnailSize> shown;
  const std::uint32_t n = well.Comets == nullptr ? 0 : HeldComets(well);
  shown.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const CometRecord& c = well.Comets[i];
    if (c.Included != 0 && c.Deleted == 0) shown.push_back({c.ImageWidth, c.ImageHeight});
  }
  if (shown.empty()) return {};
  std::vector<int> widths(shown.size());
  std::vector<int> heights(shown.size());
  // Rebuilds the side lists, leaving out the comets that are outsized against `against` when it is
  // given.
  const auto sides = [&](const ThumbnailSize* against) {
    widths.clear();
    heights.clear();
    CometRecord probe;
    for (const ThumbnailSize& size : shown) {
      probe.ImageWidth = static_cast<std::uint16_t>(size.width);
      probe.ImageHeight = static_cast<std::uint16_t>(size.height);
      if (against != nullptr && IsOutsized(probe, *against)) continue;
      widths.push_back(size.width);
      heights.push_back(size.height);
    }
  };
  // Twice the median comet first, then the 90th percentile of the comets
  // that are not outsized against it.
  sides(nullptr);
  const ThumbnailSize twiceMedian{2 * Percentile(widths, 50), 2 * Percentile(heights, 50)};
  sides(&twiceMedian);
  if (widths.empty()) sides(nullptr);  // all outsized: all count
  return {Percentile(widths, kTypicalPercentile), Percentile(heights, kTypicalPercentile)};
}

// A comet is outsized when either side is more than 2.5 times the typical side (never less than
// kMinCellSide). For example, against a typical width of 40 that is not raised, width 101 gives
// 202 > 200. A comet is also outsized when its long side is at least 5 times its short side, so
// 100×20 counts.
bool IsOutsized(const CometRecord& comet, const ThumbnailSize& typical) {
  // In whole numbers: 2.5 times is 5 halves, and the sides are 16 bits.
  static_assert(kOutsizedFactor == 2.5 && kElongatedRatio == 5.0);
  const int width = comet.ImageWidth;
  const int height = comet.ImageHeight;
  if (2 * width > 5 * std::max(typical.width, kMinCellSide) ||
      2 * height > 5 * std::max(typical.height, kMinCellSide))
    return true;
  return std::max(width, height) >= 5 * std::max(std::min(width, height), 1);
}

// The zoom is a clamped percentage. Each thumbnail box is the typical side clamped to
// [kMinCellSide, most] times the zoom, at least 1, plus two text heights. Columns fill the view
// less the scroll margin, at least 1. Rows are ceil(shown/columns), for example 10 comets in 4
// columns give 3 rows.
GridLayout ComputeGridLayout(const GridSizing& sizing, int textHeight, int viewWidth) {
  GridLayout layout;
  layout.textHeight = textHeight;
  layout.typical = sizing.typical;
  layout.zoom = std::clamp(sizing.thumbnailSize, kMinThumbnailSize, kMaxThumbnailSize) / 100.0;
  const auto box = [&](int typical, int most) {
    return std::max(
        static_cast<int>(std::lround(std::clamp(typical, kMinCellSide, most) * layout.zoom)), 1);
  };
  layout.cellWidth = box(sizing.typical.width, kMaxCellWidth) + 2 * textHeight;
  layout.cellHeight = box(sizing.typical.height, kMaxCellHeight) + 2 * textHeight;
  layout.columns = std::max((viewWidth - kGridScrollMargin) / layout.cellWidth, 1);
  const float rows =
      std::ceil(static_cast<float>(sizing.shown) / static_cast<float>(layout.columns));
  layout.rows = std::max(static_cast<int>(rows), 1);
  layout.cells.assign(static_cast<std::size_t>(layout.columns) * layout.rows, -1);
  return layout;
}

// Stops once the grid is full, so comets beyond its cells are not placed.
void FillCellMap(GridLayout& layout, const WellRecord& well) {
  std::fill(layout.cells.begin(), layout.cells.end(), -1);
  if (well.Comets == nullptr) return;
  const std::uint32_t n = HeldComets(well);
  std::size_t next = 0;
  for (std::uint32_t i = 0; i < n && next < layout.cells.size(); ++i) {
    const CometRecord& c = well.Comets[i];
    if (c.Included == 0 || c.Deleted != 0) continue;
    layout.cells[next++] = static_cast<std::int32_t>(i);
  }
}

// Bands 2/7, 3/6 and 4/5 share a colour pair each; any other band gets black and white.
CellColours CellColoursOfBand(int band) {
  constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
  switch (band) {
    case 2:
    case 7:
      return {0x000088, kWhite};
    case 3:
    case 6:
      return {0x00DDDD, kBlack};
    case 4:
    case 5:
      return {0x008800, kWhite};
    default:
      return {kBlack, kWhite};
  }
}

// Nothing is returned for an empty cell or a record the well no longer holds. `metric` indexes
// Metrics directly, while its slot picks the well's mean and deviation.
std::optional<CometCell> DescribeCell(const GridLayout& layout, const WellRecord& well, int metric,
                                      int cell) {
  if (cell < 0 || static_cast<std::size_t>(cell) >= layout.cells.size() || layout.cells[cell] < 0 ||
      well.Comets == nullptr || static_cast<std::uint32_t>(layout.cells[cell]) >= HeldComets(well))
    return std::nullopt;
  CometCell out;
  out.record = static_cast<std::uint32_t>(layout.cells[cell]);
  const CometRecord& c = well.Comets[out.record];
  const int slot = SlotOfMetric(metric);
  const float value = c.Metrics[metric];
  out.rect = layout.CellRect(cell);
  out.colours = CellColoursOfBand(ValueBand(value, well.MeanValue[slot], well.StdDevValue[slot]));
  out.scale = ThumbnailScale(layout, c.ImageWidth, c.ImageHeight);
  out.thumbnailWidth = ScaledSide(c.ImageWidth, out.scale);
  out.thumbnailHeight = ScaledSide(c.ImageHeight, out.scale);
  // The thumbnail is centred in the whole cell, with `>> 1` halving the spare width and height.
  out.thumbnailLeft = out.rect.left + ((layout.cellWidth - out.thumbnailWidth) >> 1);
  out.thumbnailTop = out.rect.top + ((layout.cellHeight - out.thumbnailHeight) >> 1);
  // The middle of the head's column as drawn (its own column unscaled).
  out.headLineX =
      out.thumbnailLeft + static_cast<int>(std::floor((c.HeadCenter + 0.5) * out.scale));
  out.valueText = CellValueText(value);
  // The value text sits under the thumbnail and the file label ends at its top.
  out.valueTop = out.thumbnailTop + out.thumbnailHeight;
  out.fileLabelBottom = out.thumbnailTop;
  out.outsized = IsOutsized(c, layout.typical);
  return out;
}

// For example, a cell from 0 to 100 and a text 40 wide start at 30.
int CentredTextLeft(const GridRect& cell, int textWidth) {
  return cell.left + ((cell.right - cell.left - textWidth) >> 1);
}

GridRect ThumbnailRect(const CometCell& cell, int pictureWidth, int pictureHeight) {
  return {cell.thumbnailLeft, cell.thumbnailTop,
          cell.thumbnailLeft + ScaledSide(pictureWidth, cell.scale),
          cell.thumbnailTop + ScaledSide(pictureHeight, cell.scale)};
}

// At scale 1, or for a length of 0 or less, the length is returned as given; otherwise it is
// rounded and never below 1.
int ScaledSide(int length, double scale) {
  if (scale == 1.0 || length <= 0) return length;
  return std::max(static_cast<int>(std::lround(length * scale)), 1);
}

// The zoom shrinks to fit the box (the cell less two text heights) on each side in turn. For
// example, box width 80 and width 200 at zoom 1 give 0.4. The result is never below 0.001.
double ThumbnailScale(const GridLayout& layout, int width, int height) {
  const int boxWidth = layout.cellWidth - 2 * layout.textHeight;
  const int boxHeight = layout.cellHeight - 2 * layout.textHeight;
  double scale = layout.zoom;
  if (width > 0 && width * scale > boxWidth) scale = static_cast<double>(boxWidth) / width;
  if (height > 0 && height * scale > boxHeight) scale = static_cast<double>(boxHeight) / height;
  return std::max(scale, 1e-3);
}

// Turns a grid x into an x inside its cell before the cell-level mapping.
std::int16_t ManualHeadColumn(const GridLayout& layout, int x, int thumbnailWidth, double scale) {
  const int column = layout.cellWidth > 0 ? x / layout.cellWidth : 0;
  return HeadColumnInCell(x - column * layout.cellWidth, layout.cellWidth, thumbnailWidth, scale);
}

// `left` is where DescribeCell centres the thumbnail. Examples: cell 100 and thumbnail 40 at scale
// 1 give left 30, so a click at 45 gives 14. At scale 2 the scaled side is 80 and left is 10, so a
// click at 31 gives floor(21.5/2) − 1 = 9.
std::int16_t HeadColumnInCell(int xInCell, int cellWidth, int thumbnailWidth, double scale) {
  const int left = (cellWidth - ScaledSide(thumbnailWidth, scale)) >> 1;
  if (scale == 1.0) return static_cast<std::int16_t>(xInCell - left - 1);
  // The thumbnail column under the middle of the screen pixel clicked.
  const auto column = static_cast<long long>(std::floor((xInCell - left + 0.5) / scale));
  return static_cast<std::int16_t>(column - 1);
}
