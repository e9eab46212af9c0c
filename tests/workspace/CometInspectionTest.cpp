#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BitmapImage.h"
#include "CometInspection.h"
#include "CometMetrics.h"
#include "QuarterTurns.h"
#include "ReviewTestUtil.h"

using namespace testing_support;

namespace {

// The selection follows a comet by its name, and in a folder by its name
// and image: two images' results may both hold a comet of one name.
TEST(CometInspectionTest, CometsAreFoundByNameAndSourceImage) {
  WellRecord well = WellOfValues(kTailDNA, {1, 2, 3, 4});
  SetImageName(well.Comets[0], "a");
  SetImageName(well.Comets[1], "b");
  SetImageName(well.Comets[2], "a");
  SetImageName(well.Comets[3], "a");
  TagSourceImage(well.Comets[2], 1);
  TagSourceImage(well.Comets[3], 2);
  EXPECT_EQ(FindComet(well, KeyOf(well.Comets[3])), 3u);
  EXPECT_EQ(FindComet(well, KeyOf(well.Comets[2])), 2u);
  EXPECT_EQ(FindComet(well, {"a", std::nullopt}), 0u);
  EXPECT_EQ(FindComet(well, {"b", std::size_t{1}}), std::nullopt);
  EXPECT_EQ(FindComet(well, {"c", std::nullopt}), std::nullopt);
  EXPECT_EQ(FindComet(WellRecord{}, {"a", std::nullopt}), std::nullopt);
}

TEST(CometInspectionTest, DescriptionGivesTheStoredValues) {
  WellRecord well = WellOfValues(kTailDNA, {47.0f, 3.25f});
  CometRecord& c = well.Comets[1];
  SetImageName(c, "2026121313312948");
  c.CenterX = 512.5f;
  c.CenterY = 7.0f;
  c.ImageWidth = 123;
  c.ImageHeight = 53;
  for (int m = 0; m < kMetricCount; ++m) c.Metrics[m] = 0.1f * static_cast<float>(m);
  c.Metrics[kTailMoment] = std::numeric_limits<float>::quiet_NaN();
  const CometDescription d =
      DescribeComet(well, 1, DataSetPlace::OfImage("/data/slide/field 1.png"), {127, 76});
  EXPECT_EQ(d.title, "Comet 2026121313312948");
  EXPECT_EQ(d.image, "field 1.png");
  EXPECT_EQ(d.position, "centre x 512.5, y 7.0 px (y from the bottom)");
  EXPECT_EQ(d.size, "123 \u00d7 53 px");
  EXPECT_EQ(d.note, "");
  ASSERT_EQ(d.metrics.size(), static_cast<std::size_t>(kMetricCount));
  EXPECT_EQ(d.metrics[0].first, kMetricNames[0]);
  EXPECT_EQ(d.metrics[kTailDNA].first, "Tail %DNA");
  EXPECT_EQ(d.metrics[3].second, "0.300000");  // the float 0.3f to six decimals
  EXPECT_EQ(d.metrics[kTailMoment].second, "nan");
  // In a folder, the comet's own image; outsized and deleted are noted.
  TagSourceImage(c, 1);
  c.ImageWidth = 511;
  const CometDescription folder = DescribeComet(
      well, 1, DataSetPlace::OfFolder("/data/", {"/data/a.png", "/data/b.jpg"}), {127, 76});
  EXPECT_EQ(folder.image, "b.jpg");
  EXPECT_NE(folder.note.find("outsized"), std::string::npos);
  c.Deleted = 1;
  EXPECT_EQ(DescribeComet(well, 1, DataSetPlace::OfImage("x.png"), {127, 76}).note, "deleted");
  EXPECT_TRUE(DescribeComet(well, 7, DataSetPlace::OfImage("x.png"), {}).metrics.empty());
}

// The box of a comet scored on a turned picture lands where the comet lies
// in the picture as shown: a bright block is turned with the scoring's own
// turn, found there, and its box turned back.
TEST(CometInspectionTest, CometBoxIsTurnedBackToThePictureShown) {
  const int width = 40, height = 30;
  const PictureBox block{5, 3, 8, 4};
  for (int rotation : {0, 90, 180, 270}) {
    BitmapImageClass image(width, height, 8);
    image.SetAllPixelsToValue(0);
    // Rows are stored from the bottom; the block is placed from the top.
    for (int y = block.top; y < block.top + block.height; ++y)
      for (int x = block.left; x < block.left + block.width; ++x)
        image.GetScanLine(height - 1 - y)[x] = 255;
    ASSERT_TRUE(RotateCounterClockwise(image, rotation));
    int left = image.Bitmap.bmWidth, top = image.Bitmap.bmHeight, right = -1, bottom = -1;
    for (int y = 0; y < image.Bitmap.bmHeight; ++y)
      for (int x = 0; x < image.Bitmap.bmWidth; ++x)
        if (image.GetScanLine(y)[x] == 255) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    // As scoring measures it: stored rows, centres of the first and last.
    CometRecord comet;
    comet.ImageWidth = static_cast<std::uint16_t>(right - left + 1);
    comet.ImageHeight = static_cast<std::uint16_t>(bottom - top + 1);
    comet.CenterX = static_cast<float>((left + right) * 0.5);
    comet.CenterY = static_cast<float>((top + bottom) * 0.5);
    EXPECT_EQ(CometBoxInImage(comet, rotation, width, height), block) << rotation;
  }
  EXPECT_EQ(CometBoxInImage(CometRecord{}, 45, width, height), std::nullopt);
}

}  // namespace
