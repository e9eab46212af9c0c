/*
 * Builds the histogram picture of one metric over a data set's undeleted comets. PlanHistogram
 * reads the bucket count from the preference text and ensures a non-zero range. It then takes the
 * counts from ComputeHistogram and the mean and spread buckets from ComputeHistogramBands. Each
 * bar is coloured by its distance from the mean bucket and scaled to the tallest bucket.
 * ParseHistogramBinCount is the strict parser for bin counts typed by the user, separate from the
 * lenient count the preferences keep.
 */
#include "MetricHistogram.h"

#include <algorithm>
#include <cmath>

#include "CometMetrics.h"
#include "Conversions.h"
#include "ReviewTexts.h"

namespace {

// A floored single-precision value kept as a 16-bit unsigned number (the low
// 16 bits of its integer; 0 when it has none).
std::uint16_t FloorTo16Bits(float value) {
  // Infinite and NaN values, and any too large for a 64-bit integer, return 0 instead of
  // converting. Otherwise the cast keeps the low 16 bits, so -1.5 floors to -2 and comes back as
  // 65534.
  const double k = std::floor(static_cast<double>(value));
  if (!std::isfinite(k) || std::fabs(k) >= 9.2e18) return 0;
  return static_cast<std::uint16_t>(static_cast<std::int64_t>(k));
}

}  // namespace

std::vector<float> ComputeHistogram(WellRecord& well, int metric, std::uint16_t buckets) {
  const int slot = SlotOfMetric(metric);
  // This writes into the caller's data set, so the range stays 1 after this call.
  if (well.RangeValue[slot] == 0.0f) well.RangeValue[slot] = 1.0f;
  std::vector<float> counts(buckets, 0.0f);
  if (buckets == 0 || well.Comets == nullptr) return counts;
  // The offset times buckets per unit, in extended precision, rounded once
  // to single precision before the floor.
  const long double scale = static_cast<long double>(buckets) / well.RangeValue[slot];
  const std::uint32_t n = HeldComets(well);
  for (std::uint32_t i = 0; i < n; ++i) {
    const CometRecord& c = well.Comets[i];
    if (c.Deleted != 0) continue;
    // With minimum 10, range 20 and 10 buckets, a value of 25 gives (25 - 10) * 0.5 = 7.5, which
    // is bucket 7. A value of 31 gives 10.5, which is clamped to bucket 9. A value of 9 gives
    // -0.5, which floors to -1 and lands in bucket 0.
    const float position = static_cast<float>(
        (static_cast<long double>(c.Metrics[metric]) - well.MinValue[slot]) * scale);
    // A NaN metric is left out of every bucket. An infinite one is clamped like any other value.
    if (std::isnan(position)) continue;
    const double k = std::floor(position);
    const int bucket = k < 0 ? 0 : k >= buckets ? buckets - 1 : static_cast<int>(k);
    counts[bucket] += 1.0f;
  }
  return counts;
}

std::uint16_t HistogramBucketCount(const std::string& text) {
  return static_cast<std::uint16_t>(AnsiString_ToInt(text));
}

std::string HistogramBucketCountError(const std::string& text) {
  return "Histogram bucket count = " + text;
}

std::optional<std::uint16_t> ParseHistogramBinCount(const std::string& text) {
  // Only the space character is trimmed, so a tab or any inner space makes the text fail the digit
  // test. Text made only of spaces gives nothing.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string number = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  // Five digits at most keep stol within range, and the real limit is then checked as a number:
  // "65536" passes here but is refused below.
  if (number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long value = std::stol(number);
  if (value < kMinHistogramBuckets || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::string HistogramBinCountRefusal(const std::string& text) {
  return "the histogram needs from 2 to 65535 bins, not \"" + text + "\"";
}

HistogramBands ComputeHistogramBands(const WellRecord& well, int metric, std::uint16_t buckets) {
  const int slot = SlotOfMetric(metric);
  // PlanHistogram has already replaced a range of 0 with 1. If the range were 0 here, the results
  // would be infinite or NaN, and FloorTo16Bits would make both 0.
  const long double perUnit = static_cast<long double>(buckets) / well.RangeValue[slot];
  const float mean = static_cast<float>(
      (static_cast<long double>(well.MeanValue[slot]) - well.MinValue[slot]) * perUnit);
  const float spread = static_cast<float>(perUnit * well.StdDevValue[slot]);
  return {FloorTo16Bits(mean), FloorTo16Bits(spread)};
}

// With mean bucket 50 and spread 10, buckets 40 to 59 are green and 30 to 39 and 60 to 69 are
// yellow. Buckets 20 to 29 and 70 to 79 are dark red, and everything else is black. A spread of 0
// makes every bar black.
std::uint32_t HistogramBarColour(int bucket, HistogramBands bands) {
  const int m = bands.mean;
  const int d = bands.spread;
  if (bucket < m - 3 * d) return 0x000000;
  if (bucket < m - 2 * d) return 0x000080;
  if (bucket < m - d) return 0x00DDDD;
  if (bucket < m + d) return 0x008000;
  if (bucket < m + 2 * d) return 0x00DDDD;
  if (bucket < m + 3 * d) return 0x000080;
  return 0x000000;
}

HistogramPicture PlanHistogram(WellRecord& well, int metric, const std::string& bucketText,
                               int height) {
  HistogramPicture picture;
  const std::uint16_t n = HistogramBucketCount(bucketText);
  // A count that failed to parse comes back as 0, and one that wrapped past 16 bits also ends up
  // here. Either way the picture is not drawn and the previous one stays.
  if (n < kMinHistogramBuckets) {
    picture.error = HistogramBucketCountError(bucketText);
    return picture;
  }
  picture.drawn = true;
  picture.resultWord = "SUCCESS";
  picture.width = n;
  picture.height = std::max(height, 0);
  picture.heights.assign(n, 0);
  picture.colours.assign(n, 0);
  const int slot = SlotOfMetric(metric);
  // This must come before ComputeHistogramBands, because that function takes the data set as const
  // and divides by the range.
  if (well.RangeValue[slot] == 0.0f) well.RangeValue[slot] = 1.0f;
  const std::vector<float> counts = ComputeHistogram(well, metric, n);
  const HistogramBands bands = ComputeHistogramBands(well, metric, n);
  float peak = 0.0f;
  for (float c : counts) peak = std::max(peak, c);
  // An all-empty histogram would otherwise divide by zero. Every count is 0 in that case, so no
  // bar is drawn anyway.
  if (peak == 0.0f) peak = 1.0f;
  // Bar colours are set for every bucket even when there are no statistics. Only the bar heights
  // depend on this test.
  const bool bars = HasStatistics(well, metric);
  for (int i = 0; i < n; ++i) {
    picture.colours[i] = HistogramBarColour(i, bands);
    if (!bars || counts[i] == 0.0f) continue;
    // Scaled to the tallest and truncated, but a bucket holding any comet
    // keeps one pixel, however many the tallest holds.
    const int scaled = static_cast<int>(picture.height * (static_cast<double>(counts[i]) / peak));
    picture.heights[i] = std::min(std::max(scaled, 1), picture.height);
  }
  return picture;
}
