#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CometRecords.h"
#include "DisplayWindow.h"

// The comet grid: equal cells, `columns` to a row, each holding one shown
// comet's thumbnail on a colour of its band, with its value below.

// Cells are sized by a typical shown thumbnail (about the 90th percentile
// of their widths and of their heights), clamped to these and scaled by the
// thumbnail size the user chose, plus a margin of the text height on each
// side. Larger thumbnails are drawn scaled down into the cell, so one scale
// bar or clump no longer widens every cell.
inline constexpr int kMinCellSide = 50;
inline constexpr int kMaxCellWidth = 400;
inline constexpr int kMaxCellHeight = 300;
inline constexpr int kTypicalPercentile = 90;
// The thumbnail size, in percent of the typical size.
inline constexpr int kMinThumbnailSize = 40;
inline constexpr int kMaxThumbnailSize = 300;
inline constexpr int kDefaultThumbnailSize = 100;
// An object this many times the typical size either way, or this many
// times longer than it is wide (either way), is outsized: most likely a
// scale bar, a clump, text or the edge of the picture, marked in the grid.
inline constexpr double kOutsizedFactor = 2.5;
inline constexpr double kElongatedRatio = 5.0;
// The part of the view's width that the scroll bar keeps.
inline constexpr int kGridScrollMargin = 20;

struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
  bool operator==(const GridRect&) const = default;
};

// The size of a typical thumbnail among the shown comets (included and not
// deleted): the 90th percentile (nearest rank) of the widths and of the
// heights of those that are not outsized against twice the median comet,
// so that even among a handful of comets a scale bar does not count; 0 x 0
// when none is shown.
struct ThumbnailSize {
  int width = 0;
  int height = 0;
  bool operator==(const ThumbnailSize&) const = default;
};
ThumbnailSize TypicalThumbnailSize(const WellRecord& well);

// Whether a comet's thumbnail is outsized against the typical one (whose
// sides count as at least kMinCellSide).
bool IsOutsized(const CometRecord& comet, const ThumbnailSize& typical);

// What a layout is made for: the number of shown comets, the typical
// thumbnail and the thumbnail size in percent (clamped to its range).
struct GridSizing {
  std::uint32_t shown = 0;
  ThumbnailSize typical;
  int thumbnailSize = kDefaultThumbnailSize;
};

// The layout and the cell map: cell (column, row) holds the record index of
// the comet drawn there, -1 when empty. An empty layout (no comets) has no
// cells and no cell sizes.
struct GridLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  int textHeight = 0;
  // The thumbnail size as a factor, and the typical thumbnail it scales.
  double zoom = 1.0;
  ThumbnailSize typical;
  int columns = 0;
  int rows = 0;
  std::vector<std::int32_t> cells;  // row by row

  int PictureWidth() const { return columns * cellWidth; }
  int PictureHeight() const { return rows * cellHeight; }
  GridRect CellRect(int cell) const;
  // The cell under a point of the grid picture, or nothing outside the cells.
  std::optional<int> CellAt(int x, int y) const;
  // The record index of the comet under a point, or nothing (outside the
  // cells, or a cell without a comet).
  std::optional<std::uint32_t> CometAt(int x, int y) const;
  // The cell that shows a record, or nothing.
  std::optional<int> CellOf(std::uint32_t record) const;
  // The number of cells holding a comet (they come first).
  int FilledCells() const;
  // The cell reached from `cell` by a step of `dx` columns and `dy` rows
  // (arrow keys), kept on the filled cells: a step past either end stops
  // at the first or last comet.
  int StepFrom(int cell, int dx, int dy) const;
  // The cells [first, last) of the rows that a band of the picture from
  // `top` to `bottom` (exclusive) crosses: what a view painting only what is
  // in sight paints.
  std::pair<int, int> CellsBetween(int top, int bottom) const;
};

// The layout for a sizing, a text height and the view's width: at least one
// column and one row. The thumbnail box (the cell less its margins) is the
// typical thumbnail clamped to kMinCellSide..kMaxCellWidth/kMaxCellHeight,
// times the thumbnail size.
GridLayout ComputeGridLayout(const GridSizing& sizing, int textHeight, int viewWidth);

// Fills the cell map from the records in their current order: every
// included, undeleted comet takes the next cell, left to right, row by row.
void FillCellMap(GridLayout& layout, const WellRecord& well);

// Cell colours (0xBBGGRR) by band: black, dark red, olive yellow, green,
// green, olive yellow, dark red, black; white text except on olive yellow.
struct CellColours {
  std::uint32_t background = 0;
  std::uint32_t text = 0;
  bool operator==(const CellColours&) const = default;
};
CellColours CellColoursOfBand(int band);

// Everything a view needs to paint one occupied cell; nothing for an empty
// cell or one whose record the data set no longer holds.
struct CometCell {
  std::uint32_t record = 0;
  GridRect rect;
  CellColours colours;
  // The thumbnail's scale (the thumbnail size, less where it would not fit
  // the cell's box, proportions kept), and where it goes at that scale,
  // centred in the cell.
  double scale = 1.0;
  int thumbnailLeft = 0;
  int thumbnailTop = 0;
  int thumbnailWidth = 0;
  int thumbnailHeight = 0;
  bool outsized = false;
  int headLineX = 0;  // the head line runs from rect.top to rect.bottom
  std::string valueText;
  int valueTop = 0;         // the value label's top, just below the thumbnail
  int fileLabelBottom = 0;  // the file label ends just above the thumbnail
};
std::optional<CometCell> DescribeCell(const GridLayout& layout, const WellRecord& well, int metric,
                                      int cell);

// The left of a text of a given width centred in a cell.
int CentredTextLeft(const GridRect& cell, int textWidth);
// The top of the file label of a given text height.
inline int FileLabelTop(const CometCell& cell, int labelHeight) {
  return cell.fileLabelBottom - labelHeight;
}

// Where a thumbnail picture of the given size is drawn: at the cell's
// scale from the thumbnail origin (the ".bmp" and the ".jpg" of a comet have
// the comet's size).
GridRect ThumbnailRect(const CometCell& cell, int pictureWidth, int pictureHeight);

// A side of `length` thumbnail pixels at a scale, in screen pixels (at
// least one).
int ScaledSide(int length, double scale);
// The scale of a thumbnail of the given size in a layout's cells.
double ThumbnailScale(const GridLayout& layout, int width, int height);

// The head column chosen by a "Manual Score" click at x: the click's column
// inside the thumbnail of the given width as its cell draws it at `scale`,
// in thumbnail pixels, minus one, as a 16-bit signed value (negative lets
// the head be found automatically).
std::int16_t ManualHeadColumn(const GridLayout& layout, int x, int thumbnailWidth,
                              double scale = 1.0);
// The same for a click `xInCell` pixels from the left of its cell.
std::int16_t HeadColumnInCell(int xInCell, int cellWidth, int thumbnailWidth, double scale = 1.0);
