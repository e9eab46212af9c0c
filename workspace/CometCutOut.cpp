/*
 * Turns one detected feature into a comet record and its two thumbnails. The feature's box is
 * copied from the field, the pixels that are not the feature's are blanked and the rest stretched,
 * then the cut-out is saved, measured, and saved again with its profile plot. Both writes are
 * tried even when the first fails.
 */
#include "CometCutOut.h"

#include <cerrno>

#include "BinaryImage.h"
#include "CometDatabase.h"
#include "CometImage.h"
#include "CometMetrics.h"
#include "ProfiledThumbnail.h"
#include "ScoringWorkspace.h"

bool MeasureFeatureComet(const BitmapImageClass& field, const FeatureRecord& f, WellRecord& well,
                         CometRecord& entry, const std::string& folder, std::string& lastName,
                         int* error) {
  bool ok = true;
  // Keeps only the first failure's error: `*error` is set only while it is still 0, and errno is
  // cleared before each write so a stale value is not reported.
  auto failed = [&] {
    if (error != nullptr && *error == 0) *error = errno;
    ok = false;
  };
  BinaryImageClass mask(f);
  CometImageClass comet(f.width, f.height);
  comet.Image->Copy(field, f.left, f.top);
  // The mask decides which pixels of the box are blanked, and this runs before the stretch so
  // those pixels take no part in it.
  comet.Image->SetValueWhereNonZero(mask.image, 0);
  comet.Image->RangeNonZeroGRAY(0, 255);
  const std::string name = NextThumbnailName(folder, lastName);
  errno = 0;
  if (!comet.Image->SaveToFile(folder + name + ".bmp")) failed();

  entry = CometRecord{};
  entry.Version = kDatabaseVersion;
  entry.RecordType = kCometDataSet;
  entry.Included = 1;
  entry.Deleted = 0;
  entry.CenterX = static_cast<float>(f.centerX);
  entry.CenterY = static_cast<float>(f.centerY);
  entry.HeadCenter = -1;
  entry.ImageWidth = static_cast<std::uint16_t>(comet.Width());
  entry.ImageHeight = static_cast<std::uint16_t>(comet.Height());
  SetImageName(entry, name);
  comet.ComputeProfiles();
  entry.HeadCenter =
      static_cast<std::int16_t>(comet.FindHeadCenter(entry.Metrics, well.SegmentationOption != 0));
  Zelcor_ComputeCometProbability(entry, f, well);
  CalibrateMetrics(entry.Metrics, well.ScaleX, well.ScaleY);

  errno = 0;
  if (!SaveProfiledThumbnail(*comet.Image, folder + name + ".jpg")) failed();
  return ok;
}
