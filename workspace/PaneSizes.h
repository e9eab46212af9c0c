#pragma once

#include <optional>
#include <string>
#include <vector>

// The sizes of the window's panes as the settings keep them: the pixel
// sizes of a splitter's panes, comma-separated ("220,1146").
std::string PaneSizesText(const std::vector<int>& sizes);
// The sizes of a text of exactly `count` positive whole numbers; nothing
// for anything else (garbage, a count of another splitter, a size of 0 or
// past 100000).
std::optional<std::vector<int>> ParsePaneSizes(const std::string& text, std::size_t count);

// On a first start the review area's height below the field of view: its
// fixed part (labels, histogram, options) and `rows` grid rows of
// `rowHeight` with a third of a row more, so that the values below the
// last whole row show; never less than 40 % of the height to share nor more
// than 75 %, so the field of view keeps a quarter.
int FirstReviewHeight(int total, int fixedPart, int rowHeight, int rows);
// The rows wanted: three on a screen with room for them, two on a laptop's.
int FirstReviewRows(int total);
