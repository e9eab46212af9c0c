#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "CometGridLayout.h"
#include "CometMetrics.h"
#include "ReviewModel.h"
#include "ReviewTestUtil.h"
#include "TestSupport.h"
#include "ThumbnailFiles.h"

using namespace testing_support;

namespace {

GridLayout LayoutFor(int typicalWidth, int typicalHeight, std::uint32_t shown, int textHeight,
                     int viewWidth, int thumbnailSize = kDefaultThumbnailSize) {
  return ComputeGridLayout({shown, {typicalWidth, typicalHeight}, thumbnailSize}, textHeight,
                           viewWidth);
}

TEST(CometGridTest, CellSizesClampTheTypicalThumbnailTimesTheThumbnailSize) {
  const struct {
    int width, height, t, size;
    int cellWidth, cellHeight;
  } cases[] = {{30, 20, 13, 100, 76, 76},    {500, 350, 13, 100, 426, 326},
               {50, 50, 0, 100, 50, 50},     {400, 300, 5, 100, 410, 310},
               {123, 77, 10, 100, 143, 97},  {0, 0, 13, 100, 76, 76},
               {123, 77, 10, 200, 266, 174}, {123, 77, 10, 50, 82, 59},  // 61.5 rounds to 62
               {123, 77, 0, 10, 49, 31},     // below the range: 40 %
               {400, 300, 0, 999, 1200, 900}};
  for (const auto& c : cases) {
    const GridLayout g = LayoutFor(c.width, c.height, 1, c.t, 1000, c.size);
    EXPECT_EQ(g.cellWidth, c.cellWidth) << c.width << " " << c.size;
    EXPECT_EQ(g.cellHeight, c.cellHeight) << c.height << " " << c.size;
  }
}

// The typical thumbnail is the 90th percentile of the shown comets' sides:
// one scale bar among many comets does not size the cells.
TEST(CometGridTest, TypicalThumbnailIsTheNinetiethPercentileOfTheShown) {
  WellRecord well = WellOfValues(kTailDNA, std::vector<float>(20, 1.0f));
  for (std::uint32_t i = 0; i < 20; ++i) {
    well.Comets[i].ImageWidth = static_cast<std::uint16_t>(60 + i);  // 60..79
    well.Comets[i].ImageHeight = static_cast<std::uint16_t>(40 + 2 * (19 - i));
  }
  EXPECT_EQ(TypicalThumbnailSize(well), (ThumbnailSize{77, 74}));  // the 18th of 20
  well.Comets[5].ImageWidth = 563;  // a scale bar: left out
  well.Comets[5].ImageHeight = 15;
  EXPECT_EQ(TypicalThumbnailSize(well), (ThumbnailSize{78, 76}));
  // Hidden and deleted comets do not count. Among nine comets the scale
  // bar would be the 90th percentile, but it is outsized against twice the
  // median comet (132 x 132) and left out.
  for (std::uint32_t i = 10; i < 20; ++i) well.Comets[i].Included = 0;
  well.Comets[0].Deleted = 1;
  EXPECT_EQ(TypicalThumbnailSize(well), (ThumbnailSize{69, 76}));
  // A clump four times the size of the others is no typical comet either.
  for (std::uint32_t i = 1; i < 10; ++i) well.Comets[i].ImageWidth = 50;
  well.Comets[5].ImageWidth = 400;
  well.Comets[5].ImageHeight = 300;
  EXPECT_EQ(TypicalThumbnailSize(well), (ThumbnailSize{50, 76}));
  WellRecord one = WellOfValues(kTailDNA, {1.0f});
  one.Comets[0].ImageWidth = 33;
  one.Comets[0].ImageHeight = 22;
  EXPECT_EQ(TypicalThumbnailSize(one), (ThumbnailSize{33, 22}));
  EXPECT_EQ(TypicalThumbnailSize(WellRecord{}), (ThumbnailSize{}));
}

TEST(CometGridTest, OutsizedObjects) {
  const struct {
    int width, height;
    bool outsized;
  } cases[] = {{127, 76, false},  {317, 76, false},  // 2.5 x 127 = 317.5
               {318, 76, true},   {511, 70, true},   // the scale bars of real fields
               {100, 191, true},  {100, 190, false}, {90, 18, true},  // five times as long
               {91, 19, false},   {10, 2, true},     {0, 0, false},  {3, 0, false}, {5, 0, true}};
  for (const auto& c : cases) {
    CometRecord comet;
    comet.ImageWidth = static_cast<std::uint16_t>(c.width);
    comet.ImageHeight = static_cast<std::uint16_t>(c.height);
    EXPECT_EQ(IsOutsized(comet, {127, 76}), c.outsized) << c.width << " x " << c.height;
  }
  // A typical side counts as at least the smallest cell.
  CometRecord small;
  small.ImageWidth = 100;
  small.ImageHeight = 100;
  EXPECT_FALSE(IsOutsized(small, {10, 10}));
}

TEST(CometGridTest, ColumnsAndRows) {
  const struct {
    int viewWidth;
    std::uint32_t shown;
    int columns, rows;
  } cases[] = {{200, 3, 1, 3},                  // cells of 250 in a 200 view: still one column
               {0, 1, 1, 1},                    // a view narrower than the scroll bar
               {770, 5, 3, 2},                  // (770 - 20) / 250 = 3 columns, 5 comets in 2 rows
               {769, 5, 2, 3}, {770, 0, 3, 1},  // nothing shown still lays out one row
               {770, 6, 3, 2}, {770, 7, 3, 3}, {2520, 8192, 10, 820}};
  for (const auto& c : cases) {
    const GridLayout g = LayoutFor(250, 100, c.shown, 0, c.viewWidth);
    EXPECT_EQ(g.columns, c.columns) << c.viewWidth << " " << c.shown;
    EXPECT_EQ(g.rows, c.rows) << c.viewWidth << " " << c.shown;
    EXPECT_EQ(g.cells.size(), static_cast<std::size_t>(c.columns * c.rows));
    EXPECT_EQ(g.PictureWidth(), c.columns * 250);
    EXPECT_EQ(g.PictureHeight(), c.rows * 100);
  }
}

// Five comets in three columns of 100 x 80 cells, values 1..5; comet 2 is
// left out, comet 4 deleted.
WellRecord FiveComets() {
  WellRecord well = WellOfValues(kTailDNA, {1, 2, 3, 4, 5, 6, 7});
  well.Comets[2].Included = 0;
  well.Comets[4].Deleted = 1;
  return well;
}

TEST(CometGridTest, CellMapTakesShownCometsInOrder) {
  const WellRecord well = FiveComets();
  GridLayout g = LayoutFor(80, 60, 5, 10, 3 * 100 + 20);
  ASSERT_EQ(g.columns, 3);
  ASSERT_EQ(g.rows, 2);
  FillCellMap(g, well);
  EXPECT_EQ(g.cells, (std::vector<std::int32_t>{0, 1, 3, 5, 6, -1}));
}

TEST(CometGridTest, ClickMapsToTheCometOrNothing) {
  const WellRecord well = FiveComets();
  GridLayout g = LayoutFor(80, 60, 5, 10, 320);  // cells 100 x 80
  FillCellMap(g, well);
  const struct {
    int x, y;
    std::optional<std::uint32_t> comet;
  } cases[] = {{0, 0, 0u},     {99, 79, 0u},   {100, 0, 1u}, {299, 0, 3u}, {0, 80, 5u},
               {150, 159, 6u}, {250, 100, {}},  // the empty last cell
               {300, 10, {}},  {10, 160, {}},  {-1, 10, {}}, {10, -1, {}}, {100000, 100000, {}}};
  for (const auto& c : cases) EXPECT_EQ(g.CometAt(c.x, c.y), c.comet) << c.x << "," << c.y;
  EXPECT_EQ(g.CellAt(250, 100), 5);
  EXPECT_EQ(g.CellAt(300, 10), std::nullopt);
  EXPECT_EQ(GridLayout{}.CometAt(0, 0), std::nullopt);
  const GridRect r = g.CellRect(4);
  EXPECT_EQ(r, (GridRect{100, 80, 200, 160}));
}

TEST(CometGridTest, EmptyCellsHaveNothingToPaint) {
  const WellRecord well = FiveComets();
  GridLayout g = LayoutFor(80, 60, 5, 10, 320);
  FillCellMap(g, well);
  EXPECT_TRUE(DescribeCell(g, well, kTailDNA, 4));
  for (int cell : {5, 6, -1, 1000}) EXPECT_EQ(DescribeCell(g, well, kTailDNA, cell), std::nullopt);
}

TEST(CometGridTest, CellsInSight) {
  GridLayout g = LayoutFor(80, 60, 10, 10, 320);  // 3 columns, 4 rows of 80
  ASSERT_EQ(g.rows, 4);
  const struct {
    int top, bottom;
    std::pair<int, int> cells;
  } cases[] = {{0, 80, {0, 3}},      {0, 81, {0, 6}},     {79, 80, {0, 3}},
               {80, 160, {3, 6}},    {100, 300, {3, 12}}, {-50, 10, {0, 3}},
               {400, 500, {12, 12}}, {40, 40, {0, 0}},    {-90, -10, {0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(g.CellsBetween(c.top, c.bottom), c.cells) << c.top;
  EXPECT_EQ(GridLayout{}.CellsBetween(0, 100), (std::pair<int, int>{0, 0}));
}

TEST(CometGridTest, CellColoursByBand) {
  const struct {
    int band;
    CellColours colours;
  } cases[] = {{1, {0x000000, 0xFFFFFF}}, {2, {0x000088, 0xFFFFFF}}, {3, {0x00DDDD, 0x000000}},
               {4, {0x008800, 0xFFFFFF}}, {5, {0x008800, 0xFFFFFF}}, {6, {0x00DDDD, 0x000000}},
               {7, {0x000088, 0xFFFFFF}}, {8, {0x000000, 0xFFFFFF}}};
  for (const auto& c : cases) EXPECT_EQ(CellColoursOfBand(c.band), c.colours) << c.band;
}

TEST(CometGridTest, CellDrawingPositions) {
  WellRecord well = WellOfValues(kTailDNA, {0.0f, 1.5f, -2.5f, 12.25f});
  SetStatistics(well, kTailDNA, -2.5f, 12.25f, 0.0f, 1.0f);
  well.Comets[1].ImageWidth = 41;
  well.Comets[1].ImageHeight = 21;
  well.Comets[1].HeadCenter = 12;
  GridLayout g = LayoutFor(60, 60, 4, 10, 2 * 80 + 20);  // cells 80 x 80, two columns
  FillCellMap(g, well);
  const CometCell c = DescribeCell(g, well, kTailDNA, 1).value();
  EXPECT_EQ(c.record, 1u);
  EXPECT_EQ(c.rect, (GridRect{80, 0, 160, 80}));
  EXPECT_EQ(c.colours, CellColoursOfBand(6));
  EXPECT_EQ(c.thumbnailLeft, 80 + 19);  // (80 - 41) >> 1
  EXPECT_EQ(c.thumbnailTop, 29);        // (80 - 21) >> 1
  EXPECT_EQ(c.headLineX, 80 + 19 + 12);
  EXPECT_EQ(c.valueText, "1.500");
  EXPECT_EQ(c.valueTop, 21 + 29);
  EXPECT_EQ(FileLabelTop(c, 13), 29 - 13);
  EXPECT_EQ(CentredTextLeft(c.rect, 31), 80 + 24);  // (80 - 31) >> 1
  EXPECT_EQ(DescribeCell(g, well, kTailDNA, 2)->colours, CellColoursOfBand(2));
  EXPECT_EQ(DescribeCell(g, well, kTailDNA, 3)->colours, CellColoursOfBand(8));
  EXPECT_EQ(DescribeCell(g, well, kTailDNA, 3)->rect, (GridRect{80, 80, 160, 160}));
  // A thumbnail wider than the box is scaled down into it: 85 into 60.
  well.Comets[0].ImageWidth = 85;
  well.Comets[0].ImageHeight = 10;
  EXPECT_EQ(DescribeCell(g, well, kTailDNA, 0)->thumbnailWidth, 60);
  EXPECT_EQ(DescribeCell(g, well, kTailDNA, 0)->thumbnailLeft, 10);
}

TEST(CometGridTest, LargerThumbnailsAreScaledDownIntoTheCell) {
  WellRecord well = WellOfValues(kTailDNA, {1.0f, 2.0f});
  well.Comets[0].ImageWidth = 500;
  well.Comets[0].ImageHeight = 50;
  well.Comets[0].HeadCenter = 100;
  well.Comets[1].ImageWidth = 60;
  well.Comets[1].ImageHeight = 40;
  GridLayout g = LayoutFor(100, 80, 2, 10, 1000);  // boxes 100 x 80, cells 120 x 100
  FillCellMap(g, well);
  const CometCell big = DescribeCell(g, well, kTailDNA, 0).value();
  EXPECT_DOUBLE_EQ(big.scale, 0.2);  // 500 wide into 100, proportions kept
  EXPECT_EQ(big.thumbnailWidth, 100);
  EXPECT_EQ(big.thumbnailHeight, 10);
  EXPECT_EQ(big.thumbnailLeft, 10);
  EXPECT_EQ(big.thumbnailTop, 45);
  EXPECT_EQ(big.headLineX, 10 + 20);  // column 100 of 500 at a fifth
  EXPECT_EQ(big.valueTop, 55);
  EXPECT_EQ(ThumbnailRect(big, 500, 50), (GridRect{10, 45, 110, 55}));
  EXPECT_TRUE(big.outsized);
  const CometCell typical = DescribeCell(g, well, kTailDNA, 1).value();
  EXPECT_DOUBLE_EQ(typical.scale, 1.0);
  EXPECT_EQ(ThumbnailRect(typical, 60, 40), (GridRect{120 + 30, 30, 120 + 90, 70}));
  EXPECT_FALSE(typical.outsized);
  // At twice the thumbnail size a typical comet is drawn twice as large; the
  // large one still fits its box.
  g = LayoutFor(100, 80, 2, 10, 1000, 200);  // boxes 200 x 160
  FillCellMap(g, well);
  EXPECT_DOUBLE_EQ(DescribeCell(g, well, kTailDNA, 1)->scale, 2.0);
  EXPECT_EQ(DescribeCell(g, well, kTailDNA, 1)->thumbnailWidth, 120);
  EXPECT_DOUBLE_EQ(DescribeCell(g, well, kTailDNA, 0)->scale, 0.4);
}

TEST(CometGridTest, HeadClicksOnAScaledThumbnailLandAtTheColumnClicked) {
  // A 500-pixel comet at a fifth in a 120-pixel cell: its thumbnail spans
  // 10..110 of the cell. The middle of the pixel at x shows column
  // (x - 10 + 0.5) * 5.
  const struct {
    int x;
    std::int16_t head;
  } cases[] = {{10, 1}, {11, 6}, {60, 251}, {109, 496}, {0, -49}};
  for (const auto& c : cases)
    EXPECT_EQ(HeadColumnInCell(c.x, 120, 500, 0.2), c.head) << c.x;
  // Unscaled, the click's column minus one, as before.
  EXPECT_EQ(HeadColumnInCell(30, 80, 40, 1.0), 9);
  GridLayout g = LayoutFor(100, 80, 4, 10, 2 * 120 + 20);
  EXPECT_EQ(ManualHeadColumn(g, 120 + 60, 500, 0.2), 251);
}

TEST(CometGridTest, SelectionStepsOverTheFilledCells) {
  const WellRecord well = FiveComets();  // 5 shown comets in 3 columns
  GridLayout g = LayoutFor(80, 60, 5, 10, 320);
  FillCellMap(g, well);
  EXPECT_EQ(g.FilledCells(), 5);
  EXPECT_EQ(g.CellOf(3), 2);
  EXPECT_EQ(g.CellOf(4), std::nullopt);  // deleted
  const struct {
    int from, dx, dy, to;
  } cases[] = {{0, 1, 0, 1},  {2, 1, 0, 3},  {0, 0, 1, 3},  {1, 0, 1, 4},
               {2, 0, 1, 4},  // below the last comet: the last
               {4, 0, -1, 1}, {0, -1, 0, 0}, {4, 1, 0, 4},  {3, 0, -5, 0}, {0, 1 << 30, 0, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(g.StepFrom(c.from, c.dx, c.dy), c.to) << c.from << " " << c.dx << " " << c.dy;
  EXPECT_EQ(GridLayout{}.StepFrom(0, 1, 0), -1);
}

TEST(CometGridTest, ThumbnailFilesOfASingleImage) {
  WellRecord well = WellOfValues(kTailDNA, {1.0f});
  EXPECT_STREQ(ThumbnailExtension(false), ".bmp");
  EXPECT_STREQ(ThumbnailExtension(true), ".jpg");
  EXPECT_EQ(SingleImageThumbnail("/data/slide/slide.cdb", well.Comets[0], ".jpg"),
            "/data/slide/comet0.jpg");
  EXPECT_EQ(SingleImageThumbnail("slide.cdb", well.Comets[0], ".bmp"), "comet0.bmp");
  for (const char* bad : {"", "..", "../evil", "a/b"}) {
    SetImageName(well.Comets[0], bad);
    EXPECT_EQ(SingleImageThumbnail("/data/slide/slide.cdb", well.Comets[0], ".bmp"), "") << bad;
  }
}

TEST(CometGridTest, ThumbnailFilesOfAFolder) {
  TempDir dir;
  const std::vector<std::string> images = {dir / "a.png", dir / "b.bmp", dir / "c.jpg"};
  for (const char* folder : {"a", "b", "c"}) std::filesystem::create_directory(dir / folder);
  WriteFile(dir / "b/t1.bmp", "x");
  WriteFile(dir / "c/t1.bmp", "x");  // the first image in order wins
  WriteFile(dir / "c/t1.jpg", "x");
  std::filesystem::create_directory(dir / "a/t2.bmp");  // a folder is no thumbnail
  WellRecord well = WellOfValues(kTailDNA, {1.0f, 2.0f, 3.0f});
  SetImageName(well.Comets[0], "t1");
  SetImageName(well.Comets[1], "t2");
  SetImageName(well.Comets[2], "../b/t1");
  auto bmp = FindFolderThumbnail(images, well.Comets[0], ".bmp");
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->image, 1u);
  EXPECT_EQ(bmp->path, dir / "b/t1.bmp");
  auto jpg = FindFolderThumbnail(images, well.Comets[0], ".jpg");
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->image, 2u);
  EXPECT_FALSE(FindFolderThumbnail(images, well.Comets[1], ".bmp"));
  EXPECT_FALSE(FindFolderThumbnail(images, well.Comets[2], ".bmp"));
  EXPECT_FALSE(FindFolderThumbnail({}, well.Comets[0], ".bmp"));
  EXPECT_EQ(FileLabelText(images[1]), "b");
  EXPECT_EQ(FileLabelText("/x/field.one.png"), "field.one");
}

TEST(CometGridTest, ModelLaysOutSortsAndMapsCells) {
  WellRecord well = WellOfValues(kTailDNA, {5.0f, 1.0f, 4.0f, 9.0f, 2.0f});
  SetStatistics(well, kTailDNA, 1.0f, 9.0f, 3.0f, 2.0f);  // 9 lies at a + 3s: band 8
  for (std::uint32_t i = 0; i < 5; ++i) well.Comets[i].ImageWidth = 120;
  ReviewModel model;
  model.ChooseMetricFromList(-1);
  model.SetSortItem(1);
  model.SetWindowItems(0, 6);  // -4 .. 3 hides band 8
  std::int32_t undo = 1;       // the comet of value 1
  const GridLayout& g = model.LayOutGrid(well, 10, 2 * 140 + 20, undo);
  EXPECT_EQ(model.Pass().shown, 4u);
  EXPECT_EQ(g.cellWidth, 140);
  EXPECT_EQ(g.columns, 2);
  EXPECT_EQ(g.rows, 2);
  EXPECT_EQ(Order(well), (std::vector<int>{3, 0, 2, 4, 1}));
  EXPECT_EQ(undo, 4);
  EXPECT_EQ(g.cells, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(model.CometAt(well, 150, 0), 2u);
  EXPECT_EQ(model.Cell(well, 0)->valueText, "5.000");
  // A layout outlives no data set: records beyond the count are no comets.
  well.CometCount = 2;
  EXPECT_EQ(model.CometAt(well, 0, 0), 1u);
  EXPECT_EQ(model.CometAt(well, 150, 0), std::nullopt);
  EXPECT_EQ(model.Cell(well, 1), std::nullopt);
  EXPECT_STREQ(model.Extension(), ".bmp");
  model.SetImageModeItem(1);
  EXPECT_STREQ(model.Extension(), ".jpg");
  EXPECT_EQ(model.HeadColumnAt(10 + ((140 - 30) >> 1), 30), 9);
}

TEST(CometGridTest, ModelOnAnEmptyDataSetEmptiesTheCellMap) {
  WellRecord well = WellOfValues(kTailDNA, {1.0f, 2.0f});
  ReviewModel model;
  std::int32_t undo = -1;
  model.LayOutGrid(well, 10, 500, undo);
  ASSERT_TRUE(model.CometAt(well, 0, 0));
  WellRecord empty = WellOfValues(kTailDNA, {});
  model.LayOutGrid(empty, 10, 500, undo);
  EXPECT_TRUE(model.Layout().cells.empty());
  EXPECT_FALSE(model.CometAt(empty, 0, 0));
  EXPECT_FALSE(model.CometAt(well, 0, 0));
  EXPECT_EQ(model.Pass().shown, 0u);
}

}  // namespace
