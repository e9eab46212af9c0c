/*
 * Formats the review's texts: the statistics labels, the data-points line and grid cell values. It
 * also maps the option lists' items to display-window bounds and metrics.
 */
#include "ReviewTexts.h"

#include <algorithm>
#include <cstdio>

#include "CometMetrics.h"

namespace {

std::string Printf(const char* format, auto... values) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  // snprintf returns the length the output would have needed. That length is capped at 511 bytes
  // so a truncated text reads only the buffer, and an encoding error gives an empty string.
  return std::string(buffer, n < 0 ? 0 : std::min<std::size_t>(n, sizeof buffer - 1));
}

std::string Number(float value) {
  return Printf("%.03f", static_cast<double>(value));
}

}  // namespace

bool HasStatistics(const WellRecord& well, int metric) {
  const int slot = SlotOfMetric(metric);
  // The test is written as !(min > max), so a NaN minimum or maximum passes it.
  return well.CometCount >= 2 && !(well.MinValue[slot] > well.MaxValue[slot]);
}

StatisticsTexts StatisticsLabelTexts(const WellRecord& well, int metric) {
  const int slot = SlotOfMetric(metric);
  const bool known = HasStatistics(well, metric);
  auto shown = [known](float value) -> std::string {
    return known ? Number(value) : kNoStatisticText;
  };
  return {" " + shown(well.MinValue[slot]) + " (minimum)",
          "\u03bc = " + shown(well.MeanValue[slot]) + ", \u03c3 = " + shown(well.StdDevValue[slot]),
          "(maximum) " + shown(well.MaxValue[slot]) + " "};
}

// Kept counts undeleted comets, shown counts the kept comets still included, and the total is
// CometCount, deleted comets included. With 10 comets, 2 deleted and 6 included, this gives
// "showing 6 (75.0%) of 8 data points (10 total points acquired)".
std::string DataPointsText(const WellRecord& well) {
  const std::uint32_t n = HeldComets(well);
  int kept = 0;
  int shown = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (well.Comets[i].Deleted != 0) continue;
    ++kept;
    shown += well.Comets[i].Included != 0;
  }
  const int total = static_cast<int>(well.CometCount);
  if (kept > 0)
    return Printf("showing %d (%0.1f%c) of %d data points (%d total points acquired)", shown,
                  100.0 * shown / kept, '%', kept, total);
  // With nothing kept, the percentage is written as 0.0 rather than divided by zero.
  return Printf("showing %d (0.0%c) of %d data points (%d total points acquired)", shown, '%', 0,
                total);
}

std::string CellValueText(float value) {
  return Number(value);
}

// Items 0 to 3 give bounds -4 to -1 and items 4 to 7 give 1 to 4, so no item gives 0. Items
// outside 0..7 are clamped first.
int WindowBoundOfItem(int item) {
  const int i = std::clamp(item, 0, 7);
  return i <= 3 ? i - 4 : i - 3;
}

int MetricOfListIndex(int index) {
  return index >= 0 && index < kMetricCount ? index : kTailDNA;
}
