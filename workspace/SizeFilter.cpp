/*
 * Turns the four typed size-filter texts into float limits, corrects them, keeps them in the data
 * set and in the settings file, and tests comets against them. A preview stores the limits exactly
 * as parsed, while applying hands the texts to CometEdits, which plans and then carries out the
 * deletions.
 */
#include "SizeFilter.h"

#include <array>
#include <cmath>

#include "CometEdits.h"
#include "CometMetrics.h"
#include "Conversions.h"
#include "IniFile.h"

namespace {

// Stands for "no limit", the same value as the default maximum texts.
constexpr float kNoLimit = 2147483648.0f;

const char* const kSection = "main";
const char* const kKeys[4] = {"FilterMinAreaEdit", "FilterMaxAreaEdit", "FilterMinHeightEdit",
                              "FilterMaxHeightEdit"};

// The texts in the order of the keys.
template <typename Texts>
auto Fields(Texts& texts) {
  // Takes the texts by template so one list of member addresses serves both const texts (writing)
  // and editable texts (reading), in the order of kKeys.
  return std::array{&texts.minArea, &texts.maxArea, &texts.minHeight, &texts.maxHeight};
}

// Rounded once; numbers beyond the single-precision range become infinite.
float ToLimit(const std::string& text) {
  const long double value = AnsiString_ToDouble(text);
  // Converting a long double outside float's range is undefined, so magnitudes of 2^128 or more
  // become an infinity of the same sign; "1e40" gives +inf and "-1e40" gives -inf.
  if (std::fabs(value) >= 0x1p128L) return std::copysign(HUGE_VALF, static_cast<float>(value));
  return static_cast<float>(value);
}

}  // namespace

SizeLimits ParseSizeLimits(const SizeFilterTexts& texts) {
  return {ToLimit(texts.minArea), ToLimit(texts.maxArea), ToLimit(texts.minHeight),
          ToLimit(texts.maxHeight)};
}

SizeLimits CorrectSizeLimits(SizeLimits limits) {
  // A limit that is no number at all ("nan") is no limit either.
  for (float* minimum : {&limits.minArea, &limits.minHeight})
    if (!(*minimum > 0.0f)) *minimum = 0.0f;
  for (float* maximum : {&limits.maxArea, &limits.maxHeight})
    if (!(*maximum > 0.0f)) *maximum = kNoLimit;
  return limits;
}

void StoreSizeLimits(WellRecord& well, const SizeLimits& limits) {
  well.MinCometArea = limits.minArea;
  well.MaxCometArea = limits.maxArea;
  well.MinCometHeight = limits.minHeight;
  well.MaxCometHeight = limits.maxHeight;
}

bool WriteSizeFilterTexts(IniFile& settings, const SizeFilterTexts& texts) {
  bool written = true;
  for (int k = 0; k < 4; ++k)
    written &= settings.WriteString(kSection, kKeys[k], *Fields(texts)[k]);
  return written;
}

SizeFilterTexts ReadSizeFilterTexts(const IniFile& settings) {
  SizeFilterTexts texts;
  for (int k = 0; k < 4; ++k) {
    std::string* field = Fields(texts)[k];
    *field = settings.ReadString(kSection, kKeys[k], *field);
  }
  return texts;
}

void PreviewSizeFilter(WellRecord& well, const SizeFilterTexts& texts) {
  StoreSizeLimits(well, ParseSizeLimits(texts));
}

bool InsideSizeLimits(const CometRecord& comet, const SizeLimits& limits) {
  const float area = comet.Metrics[kCometArea], height = comet.Metrics[kCometHeight];
  // A NaN metric fails every comparison and so lies outside; an infinite maximum admits any finite
  // value.
  return area >= limits.minArea && area <= limits.maxArea && height >= limits.minHeight &&
         height <= limits.maxHeight;
}

ApplyResult ApplySizeFilter(WellRecord& well, const DataSetPlace& place,
                            const SizeFilterTexts& texts) {
  CometEdits edits;
  edits.Attach(well, place);
  // The plan is taken before the apply changes the data set, so its deleted count describes the
  // comets the apply is about to mark.
  const SizeFilterPlan plan = edits.PlanSizeFilter(texts);
  const EditResult r = edits.ApplySizeFilter(texts);
  // The planned count is reported only when the apply changed something; a failed write reports 0
  // along with its message.
  return {r.changed ? plan.deleted : 0, r.message};
}
