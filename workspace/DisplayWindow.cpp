/*
 * Decides which comets of a well are shown in a display window that is measured in standard
 * deviations around one metric's mean. BandLimits puts a comet's metric value into one of eight
 * bands. BandInWindow turns a window lo..hi into the set of bands it shows. RunDisplayWindowPass
 * combines that with the well's deleted flag and area and height limits, writes each comet's
 * Included flag, and returns the count and largest image size of the comets shown.
 */
#include "DisplayWindow.h"

#include <algorithm>

#include "CometMetrics.h"

BandLimits::BandLimits(float mean, float stdDev) {
  const long double a = mean;
  const long double s = stdDev;
  // The seven cut points are mean−3s up to mean+3s. For example, mean 10 and s 2 give 4, 6, 8, 10,
  // 12, 14 and 16.
  for (int k = -3; k <= 3; ++k) limit_[k + 3] = a + k * s;
}

int BandLimits::BandOf(float value) const {
  const long double c = value;
  // With those limits, 3 falls in band 1, 9 falls in band 4 because 8 ≤ 9 < 10, and 16 falls in
  // band 8.
  if (c < limit_[0]) return 1;
  // Bands 2..7 hold [limit k-2, limit k-1); both ends are tested, so a value
  // that is not a number, or a zero spread, falls through to band 8.
  for (int band = 2; band <= 7; ++band)
    if (limit_[band - 2] <= c && c < limit_[band - 1]) return band;
  return 8;
}

int ValueBand(float value, float mean, float stdDev) {
  return BandLimits(mean, stdDev).BandOf(value);
}

bool BandInWindow(int band, int lo, int hi) {
  if (band == 1) return lo == -4 && hi == 4;
  if (band == 8) return lo <= 2 && hi == 4;
  // Bands 2..4 map to the bounds −3..−1 and bands 5..7 map to 1..3, so no band maps to 0. A middle
  // band is shown when its bound lies within lo..hi.
  const int bound = band <= 4 ? band - 5 : band - 4;
  return lo <= bound && hi >= bound;
}

DisplayWindowResult RunDisplayWindowPass(WellRecord& well, int metric, int lo, int hi) {
  DisplayWindowResult result;
  if (well.Comets == nullptr) return result;
  const std::uint32_t n = HeldComets(well);
  const int slot = SlotOfMetric(metric);
  const BandLimits limits(well.MeanValue[slot], well.StdDevValue[slot]);
  bool inWindow[9];
  // Index 0 is left unused so that BandOf's result indexes the table directly.
  for (int band = 1; band <= 8; ++band) inWindow[band] = BandInWindow(band, lo, hi);
  for (std::uint32_t i = 0; i < n; ++i) {
    CometRecord& c = well.Comets[i];
    const float area = c.Metrics[kCometArea];
    const float height = c.Metrics[kCometHeight];
    const bool shown = inWindow[limits.BandOf(c.Metrics[metric])] && c.Deleted == 0 &&
                       well.MinCometArea <= area && area <= well.MaxCometArea &&
                       well.MinCometHeight <= height && height <= well.MaxCometHeight;
    c.Included = shown ? 1 : 0;
    if (!shown) continue;
    ++result.shown;
    result.maxWidth = std::max<int>(result.maxWidth, c.ImageWidth);
    result.maxHeight = std::max<int>(result.maxHeight, c.ImageHeight);
  }
  return result;
}
