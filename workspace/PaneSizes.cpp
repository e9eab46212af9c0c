/*
 * Converts splitter pane sizes to and from the comma-separated text kept in the settings, and
 * picks the review area's height and rows for a first start.
 */
#include "PaneSizes.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int kLargestPane = 100000;

}  // namespace

std::string PaneSizesText(const std::vector<int>& sizes) {
  std::string text;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(sizes[i]);
  }
  return text;
}

std::optional<std::vector<int>> ParsePaneSizes(const std::string& text, std::size_t count) {
  std::vector<int> sizes;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end) {
    int value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // from_chars accepts a leading minus but no plus sign or spaces. Negative values are caught by
    // the positive-size rule, and numbers too large for an int are refused as errors.
    if (error != std::errc() || value <= 0 || value > kLargestPane) return std::nullopt;
    sizes.push_back(value);
    at = next;
    if (at == end) break;
    // A trailing comma ("220,") or any other separator is refused. Empty text yields no sizes, so
    // it is accepted only when count is 0.
    if (*at != ',' || ++at == end) return std::nullopt;
  }
  if (sizes.size() != count) return std::nullopt;
  return sizes;
}

int FirstReviewHeight(int total, int fixedPart, int rowHeight, int rows) {
  // With total 1000, fixed part 200, row height 150 and 3 rows, wanted is 200 + 450 + 50 = 700.
  // That falls within 400..750, so the result is 700.
  const int wanted = fixedPart + rows * rowHeight + rowHeight / 3;
  const int least = total * 2 / 5;
  const int most = total * 3 / 4;
  // The std::max keeps the lower limit no higher than the upper one, as clamp requires, even when
  // total is negative.
  return std::clamp(wanted, least, std::max(least, most));
}

int FirstReviewRows(int total) {
  return total >= 800 ? 3 : 2;
}
