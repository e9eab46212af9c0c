/*
 * Checks Zelcor_ComputeWellStatistics, which fills the header's per-slot minimum, maximum, range,
 * mean and standard deviation over the comets that are not deleted and rewrites each comet's
 * probability metric. DataSet builds a set with the given heights, CenterX values 0, 10, 20 and so
 * on, and a stale probability of 99 that must be replaced. The expected numbers show the deviation
 * dividing by n − 1 (10, 20, 30 give 10, not 8.16) and each probability equal to the height mean
 * minus that comet's height, deleted comets included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "CometMetrics.h"

namespace {

// Rounds a double to float so that expectations such as 70 / 3 match a float mean.
float F(double v) {
  return static_cast<float>(v);
}

WellRecord DataSet(const std::vector<float>& heights, const std::vector<bool>& deleted = {}) {
  WellRecord well;
  well.DatabaseType = kCometDataSet;
  well.Comets = NewCometArray();
  well.CometCount = static_cast<std::uint32_t>(heights.size());
  for (std::size_t i = 0; i < heights.size(); ++i) {
    CometRecord& c = well.Comets[i];
    c.Included = 1;
    c.Deleted = i < deleted.size() && deleted[i];
    c.CenterX = 10.0f * static_cast<float>(i);
    c.Metrics[kCometHeight] = heights[i];
    c.Metrics[kCometProbability] = 99;  // to be rewritten
  }
  return well;
}

// The statistics arrays are indexed by slot and comet metrics by metric index, so both forms are
// used below.
const int kHeight = SlotOfMetric(kCometHeight);
const int kProbability = SlotOfMetric(kCometProbability);

TEST(WellStatisticsTest, ThreeComets) {
  WellRecord well = DataSet({10, 20, 30});
  Zelcor_ComputeWellStatistics(well);
  EXPECT_EQ(well.MinValue[kHeight], 10);
  EXPECT_EQ(well.MaxValue[kHeight], 30);
  EXPECT_EQ(well.RangeValue[kHeight], 20);
  EXPECT_EQ(well.MeanValue[kHeight], 20);
  EXPECT_EQ(well.StdDevValue[kHeight], 10);
  // Slot 0 holds the CenterX statistics.
  EXPECT_EQ(well.MeanValue[0], 10);  // CenterX 0, 10, 20
  // 20 − 10 = 10, 20 − 20 = 0 and 20 − 30 = −10.
  EXPECT_EQ(well.Comets[0].Metrics[kCometProbability], 10);
  EXPECT_EQ(well.Comets[1].Metrics[kCometProbability], 0);
  EXPECT_EQ(well.Comets[2].Metrics[kCometProbability], -10);
  // The probability slot's own statistics: the old values (99) are cleared
  // first, so the extremes are 0 as at a first counting, and the mean and
  // deviation are those of the new values.
  EXPECT_EQ(well.MinValue[kProbability], 0);
  EXPECT_EQ(well.RangeValue[kProbability], 1);  // constant: range 0 becomes 1
  EXPECT_EQ(well.MeanValue[kProbability], 0);   // (0 + 10 + 0 - 10) / 3
  EXPECT_EQ(well.StdDevValue[kProbability], 10);
}

// With fewer than two comets no statistics are made: the extremes keep ±2^31, range −2^31 and mean
// and deviation 0.
TEST(WellStatisticsTest, NoneOrOneCometHasNoStatistics) {
  for (std::size_t n : {0u, 1u}) {
    WellRecord well = DataSet(std::vector<float>(n, 42.0f));
    Zelcor_ComputeWellStatistics(well);
    for (int k = 0; k < kStatisticSlots; ++k) {
      EXPECT_EQ(well.MinValue[k], 2147483648.0f);
      EXPECT_EQ(well.MaxValue[k], -2147483648.0f);
      EXPECT_EQ(well.RangeValue[k], -2147483648.0f);
      EXPECT_EQ(well.MeanValue[k], 0);
      EXPECT_EQ(well.StdDevValue[k], 0);
    }
    if (n == 1) {
      // No statistics, and no probability left from an earlier counting.
      EXPECT_EQ(well.Comets[0].Metrics[kCometProbability], 0);
    }
  }
}

TEST(WellStatisticsTest, OneCountedOfTwo) {
  WellRecord well = DataSet({10, 20}, {false, true});
  Zelcor_ComputeWellStatistics(well);
  for (int k = 0; k < kStatisticSlots; ++k) {
    EXPECT_EQ(well.StdDevValue[k], 0) << k;
    // A single counted comet gives a zero range, which becomes 1, and a zero deviation.
    EXPECT_EQ(well.RangeValue[k], 1.0f) << k;
  }
  EXPECT_EQ(well.MeanValue[kHeight], 10);
  // 10 − 20 = −10.
  EXPECT_EQ(well.Comets[1].Metrics[kCometProbability], -10);  // deleted, still given one
}

TEST(WellStatisticsTest, AllDeleted) {
  WellRecord well = DataSet({10, 20, 30}, {true, true, true});
  Zelcor_ComputeWellStatistics(well);
  for (int k = 0; k < kStatisticSlots; ++k) {
    EXPECT_EQ(well.MinValue[k], 2147483648.0f);
    EXPECT_EQ(well.MaxValue[k], -2147483648.0f);
    // The range is the maximum minus the minimum of the untouched extremes, −2^31 − 2^31 = −2^32,
    // unlike the −2^31 left when there are fewer than two comets.
    EXPECT_EQ(well.RangeValue[k], -4294967296.0f);
    EXPECT_EQ(well.StdDevValue[k], 0);
  }
  EXPECT_EQ(well.MeanValue[kHeight], 0);
  // The mean is 0, so comet 2 gets 0 − 30.
  EXPECT_EQ(well.Comets[2].Metrics[kCometProbability], -30);
}

// Deleted comets are left out; whether the review shows a comet (its
// Included flag) changes nothing, and counting again gives the same bytes.
TEST(WellStatisticsTest, OnlyDeletedCometsAreLeftOutAndCountingAgainChangesNothing) {
  WellRecord well = DataSet({10, 20, 90, 40});
  well.Comets[2].Deleted = 1;
  well.Comets[3].Included = 0;
  Zelcor_ComputeWellStatistics(well);
  // Comet 2 (90) is deleted, so the maximum is 40 and the mean is (10 + 20 + 40) / 3.
  EXPECT_EQ(well.MaxValue[kHeight], 40);
  EXPECT_EQ(well.MeanValue[kHeight], F(70.0 / 3));
  const WellHeader first = well;
  std::vector<float> probabilities;
  for (std::uint32_t i = 0; i < well.CometCount; ++i)
    probabilities.push_back(well.Comets[i].Metrics[kCometProbability]);
  for (int pass = 0; pass < 3; ++pass) {
    // Flips Included on comets 0, 1 and 2 in turn; all results must match the first counting byte
    // for byte.
    well.Comets[pass % 4].Included ^= 1;
    Zelcor_ComputeWellStatistics(well);
  }
  for (auto array : {&WellHeader::MinValue, &WellHeader::MaxValue, &WellHeader::RangeValue,
                     &WellHeader::MeanValue, &WellHeader::StdDevValue})
    EXPECT_EQ(std::memcmp(first.*array, well.*array, sizeof(first.*array)), 0);
  for (std::uint32_t i = 0; i < well.CometCount; ++i)
    EXPECT_EQ(well.Comets[i].Metrics[kCometProbability], probabilities[i]) << i;
}

TEST(WellStatisticsTest, MissingArrayOrOversizedCountIsSafe) {
  WellRecord well;
  well.CometCount = 5;
  Zelcor_ComputeWellStatistics(well);
  // With no array, five claimed comets are never read, and the mean stays 0.
  EXPECT_EQ(well.MeanValue[0], 0);
  WellRecord big = DataSet({1, 2});
  big.CometCount = 100000;  // never read past the array
  Zelcor_ComputeWellStatistics(big);
  EXPECT_EQ(big.MaxValue[kHeight], 2);
}

}  // namespace
