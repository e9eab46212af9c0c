/*
 * Checks that pane sizes written as comma-separated text read back unchanged, and that parsing
 * gives nothing unless the text holds exactly the expected count of positive whole numbers; then
 * checks the first review pane's height and row count.
 */
#include <gtest/gtest.h>

#include "PaneSizes.h"

namespace {

TEST(PaneSizesTest, SizesAreReadBackOnlyWhenWhole) {
  EXPECT_EQ(PaneSizesText({220, 1146}), "220,1146");
  EXPECT_EQ(ParsePaneSizes("220,1146", 2), (std::vector<int>{220, 1146}));
  EXPECT_EQ(ParsePaneSizes(PaneSizesText({1, 2, 3}), 3), (std::vector<int>{1, 2, 3}));
  // Rejected: wrong counts, empty fields, other separators or spaces, zero, negatives, letters,
  // trailing text, 100001, and a number too long for an int.
  for (const char* bad : {"", "220", "220,", ",220", "220,1146,5", "220;1146", "220, 1146",
                          "0,100", "-5,100", "a,b", "220,1146x", "100001,5",
                          "99999999999999999999,1"})
    EXPECT_EQ(ParsePaneSizes(bad, 2), std::nullopt) << bad;
}

TEST(PaneSizesTest, TheFirstReviewHeightFitsItsRowsWithinBounds) {
  const struct {
    int total, fixedPart, rowHeight, rows, height;
  } cases[] = {
      {700, 200, 110, 2, 456},   // 200 + 220 + 36
      {600, 300, 110, 2, 450},   // three quarters at most
      {1000, 100, 50, 2, 400},   // two fifths at least
      {950, 220, 110, 3, 586},   //
      {10, 200, 110, 2, 7},      // a tiny window: three quarters of it
  };
  // The expected heights come from fixed part plus rows plus 36, kept between two fifths and three
  // quarters of the total. For example, at total 600 the sum 456 is cut to 450, and at total 10
  // the height is 7.
  for (const auto& c : cases)
    EXPECT_EQ(FirstReviewHeight(c.total, c.fixedPart, c.rowHeight, c.rows), c.height) << c.total;
  EXPECT_EQ(FirstReviewRows(640), 2);
  EXPECT_EQ(FirstReviewRows(900), 3);
}

}  // namespace
