/*
 * Adds comets by hand to the selected image's data set, either from a dragged rectangle or from
 * one clicked region of the thresholded image. Both paths check CanAdd. They then refuse places
 * already scored since the picture was loaded, using a per-pixel mask that is reset when the
 * picture's generation or size changes. After that they save thumbnails, measure a new
 * CometRecord, mark the image, and write through UpdateImageDataSet, and the data set on view then
 * follows the written file. message_ carries the reason for any refusal or failure.
 */
#include "ManualScoring.h"

#include <algorithm>

#include "AppPaths.h"
#include "BinaryImage.h"
#include "CometCutOut.h"
#include "CometDatabase.h"
#include "CometImage.h"
#include "CometMetrics.h"
#include "DataSets.h"
#include "EventLog.h"
#include "ImageDataSetUpdate.h"
#include "ImagePaths.h"
#include "ProfiledThumbnail.h"
#include "SystemInfo.h"

CometRectangle CometRectangle::Spanning(PicturePoint a, PicturePoint b, int width, int height) {
  // Each coordinate is clamped into 0..extent−1. The max with 0 keeps the range valid when an
  // extent is 0.
  auto clamp = [](int v, int extent) { return std::clamp(v, 0, std::max(extent - 1, 0)); };
  return {clamp(std::min(a.x, b.x), width), clamp(std::min(a.y, b.y), height),
          clamp(std::max(a.x, b.x), width), clamp(std::max(a.y, b.y), height)};
}

int OneClickCutoff(int pressCutoff, int pressY, int currentY) {
  // Dragging down by N pixels raises the cutoff by N. A press at cutoff 100 and y 50, now at y 80,
  // gives 130, kept within 0..255.
  return std::clamp(pressCutoff + (currentY - pressY), 0, 255);
}

void ManualScoring::DragTo(PicturePoint current) {
  const BitmapImageClass* image = workspace_.Image();
  // Without an image, the rectangle is left as it was.
  if (image == nullptr) return;
  rectangle_ =
      CometRectangle::Spanning(press_, current, image->Bitmap.bmWidth, image->Bitmap.bmHeight);
}

// Whether one more comet may join the data set: there is an image, room in
// the data set, and the result folder is this image's own.
bool ManualScoring::CanAdd() {
  // message_ is cleared first, so an empty message at the end means the comet may be added.
  message_.clear();
  WellRecord& well = workspace_.DataSet();
  if (workspace_.Image() == nullptr || well.Comets == nullptr) {
    message_ = "no image is selected";
    return false;
  }
  if (workspace_.ShowsSummary()) {
    // Its comets are several images'; written as this image's they would
    // replace the image's own data set.
    message_ =
        "the comets on view are the folder's; select the image in the tree to add a comet "
        "to it";
  } else if (well.CometCount >= WellRecord::kMaxComets) {
    message_ = "the data set holds " + std::to_string(WellRecord::kMaxComets) +
               " comets, as many as it can; no further comet is added";
  } else if (std::string why; !HoldsOwnResults(workspace_.ImagePath(), &why) && !why.empty()) {
    // Shared, unreadable or another image's: never written over.
    message_ = why + "; no comet is added";
  } else if (FileExists(workspace_.DataSetPath()) && well.Rotation != workspace_.Rotation()) {
    // A comet measured on the image as it lies would not match the others.
    message_ = "the comets of " + FileNameOf(workspace_.ImagePath()) + " were scored turned " +
               std::to_string(well.Rotation) +
               " degrees counter-clockwise; turn the image the same way to add one";
  }
  if (message_.empty()) return true;
  LogMessage("ERROR: " + message_ + "!!!");
  return false;
}

std::vector<std::uint8_t>& ManualScoring::Scored() {
  const BitmapImageClass* image = workspace_.Image();
  const std::size_t pixels =
      image == nullptr ? 0
                       : static_cast<std::size_t>(image->Bitmap.bmWidth) * image->Bitmap.bmHeight;
  // Any change of picture or pixel count starts an all-zero mask, forgetting earlier hand scoring.
  if (scoredGeneration_ != workspace_.PictureGeneration() || scored_.size() != pixels) {
    scored_.assign(pixels, 0);
    scoredGeneration_ = workspace_.PictureGeneration();
  }
  return scored_;
}

bool ManualScoring::RefuseScoredAgain(std::size_t count, std::size_t pixels, bool any) {
  // A rectangle is refused when more than half of its pixels are already scored: 50 of 100 passes,
  // 51 does not. A region is refused if any of its pixels is already scored.
  if (any ? count == 0 : 2 * count <= pixels) return false;
  message_ = "this place was already scored by hand since the image was loaded; nothing is added";
  LogMessage("ERROR: " + message_ + "!!!");
  return true;
}

// Appends the new comet to what the image's ".cdb" holds now, with fresh
// statistics; the data set on view follows the file.
ManualOutcome ManualScoring::Write(const CometRecord& entry, const std::string& stem) {
  WellRecord& well = workspace_.DataSet();
  // The header of a new file comes from the view. Only its rotation is set from the image as it is
  // now turned.
  WellHeader fresh = well;
  if (!FileExists(workspace_.DataSetPath()))
    fresh.Rotation = static_cast<std::int16_t>(workspace_.Rotation());
  const StoredDataSetChange change{workspace_.DataSetPath(),
                                   workspace_.ImagePath(),
                                   {{ImageNameOf(entry), std::nullopt, entry}},
                                   {}};
  WellRecord written;
  std::string why;
  if (UpdateImageDataSet(change, &why, &written, &fresh) == StoredUpdate::kWritten) {
    FollowWrittenDataSet(well, written);
    added_ = entry;
    addedStem_ = stem;
    return ManualOutcome::kScored;
  }
  // The data set on view is what the file holds.
  workspace_.LoadDataSet();
  message_ = why;
  return ManualOutcome::kFailed;
}

ManualOutcome ManualScoring::ScoreRectangle(int headX, std::uint8_t cutoff) {
  const CometRectangle r = rectangle_;
  if (!r.Defined() || !CanAdd())
    return message_.empty() ? ManualOutcome::kNothing : ManualOutcome::kRefused;
  BitmapImageClass& image = *workspace_.MarkableImage();
  WellRecord& well = workspace_.DataSet();
  const std::string folder = ResultFolderOf(workspace_.ImagePath());
  // The drawn rectangle exactly: picture rows top..bottom are image rows
  // H-1-bottom..H-1-top.
  const int imageRow = image.Bitmap.bmHeight - 1 - r.bottom;
  const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
  std::vector<std::uint8_t>& scored = Scored();
  std::size_t again = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      again += scored[static_cast<std::size_t>(imageRow + y) * image.Bitmap.bmWidth + r.left + x];
  if (RefuseScoredAgain(again, static_cast<std::size_t>(width) * height, false)) {
    // A refused rectangle is cleared, so it has to be drawn again.
    rectangle_ = CometRectangle{};
    return ManualOutcome::kRefused;
  }
  CometImageClass comet(width, height);
  comet.Image->Copy(image, r.left, imageRow);
  comet.Image->SuppressOutsideRangeGRAY(cutoff, 255);
  comet.Image->RangeNonZeroGRAY(0, 255);
  const std::string name = NextThumbnailName(folder, lastName_);
  // A failed save only lowers `ok`; measuring and writing still go ahead.
  bool ok = comet.Image->SaveToFile(folder + name + ".bmp");

  CometRecord entry{};
  entry.Version = kDatabaseVersion;
  entry.RecordType = kCometDataSet;
  entry.Included = 1;
  entry.Deleted = 0;
  // Integer division: left 10 and right 15 give a centre of 12.
  entry.CenterX = static_cast<float>((r.left + r.right) / 2);
  entry.CenterY = static_cast<float>((r.top + r.bottom) / 2);
  SetImageName(entry, name);
  // The head position is stored relative to the rectangle's left edge.
  const auto head = static_cast<std::int16_t>(headX - r.left);
  entry.HeadCenter = head;
  Zelcor_ComputeMetrics(comet, entry, head, well.ScaleX, well.ScaleY);
  ok = SaveProfiledThumbnail(*comet.Image, folder + name + ".jpg") && ok;

  // The scored rectangle turns black.
  comet.Image->SetAllPixelsToValue(0);
  image.OverlayNonZero(*comet.Image, r.left, imageRow);
  rectangle_ = CometRectangle{};
  // The mask is marked only after the write succeeds, so a failed write leaves the place free to
  // score again.
  const ManualOutcome outcome = Write(entry, folder + name);
  if (outcome == ManualOutcome::kScored) {
    for (int y = 0; y < height; ++y) {
      const std::size_t row = static_cast<std::size_t>(imageRow + y) * image.Bitmap.bmWidth;
      std::fill_n(scored.begin() + static_cast<std::ptrdiff_t>(row + r.left), width, 1);
    }
  }
  // A thumbnail failure still returns kScored, with only a message added.
  if (!ok && outcome == ManualOutcome::kScored)
    message_ = "some comet thumbnails could not be written into " + folder;
  return outcome;
}

ManualOutcome ManualScoring::ScoreRegion(PicturePoint point, std::uint8_t cutoff) {
  BitmapImageClass* image = workspace_.MarkableImage();
  message_.clear();
  if (image == nullptr || !InPicture(point, image->Bitmap.bmWidth, image->Bitmap.bmHeight))
    return ManualOutcome::kNothing;
  BinaryImageClass binary(*image);
  binary.image.ThresholdGRAY(cutoff, 255);
  binary.RemoveIsolatedPixels();
  if (binary.ComputeFeatures() == 0) return ManualOutcome::kNothing;
  // The picture y is flipped into an image row before the feature is looked up.
  const FeatureRecord* f = binary.GetFeature(point.x, image->Bitmap.bmHeight - 1 - point.y);
  if (f == nullptr) return ManualOutcome::kNothing;
  // CanAdd is checked only once a feature was hit, so a click on background yields kNothing with
  // no message.
  if (!CanAdd()) return ManualOutcome::kRefused;
  // The comet's pixels (non-zero in the inverted mask), in image rows.
  BinaryImageClass mask(*f);
  mask.image.Invert();
  std::vector<std::uint8_t>& scored = Scored();
  const int width = image->Bitmap.bmWidth;
  auto eachPixel = [&](auto&& visit) {
    for (int y = 0; y < mask.image.Bitmap.bmHeight; ++y) {
      const std::uint8_t* row = mask.image.GetScanLine(y);
      for (int x = 0; x < mask.image.Bitmap.bmWidth; ++x)
        if (row[x] != 0 && f->left + x < width && f->top + y < image->Bitmap.bmHeight)
          visit(static_cast<std::size_t>(f->top + y) * width + f->left + x);
    }
  };
  std::size_t again = 0, pixels = 0;
  eachPixel([&](std::size_t at) {
    again += scored[at];
    ++pixels;
  });
  if (RefuseScoredAgain(again, pixels, true)) return ManualOutcome::kRefused;

  WellRecord& well = workspace_.DataSet();
  const std::string folder = ResultFolderOf(workspace_.ImagePath());
  bool ok = binary.image.SaveToFile(RemoveExtension(workspace_.DataSetPath()) + ".bmp");
  CometRecord entry{};
  // MeasureFeatureComet comes before `&& ok`, so it runs even after a failed save.
  ok = MeasureFeatureComet(*image, *f, well, entry, folder, lastName_) && ok;
  entry.Orientation = static_cast<float>(f->orientation);

  // The scored comet turns white.
  image->OverlayNonZero(mask.image, f->left, f->top);
  const ManualOutcome outcome = Write(entry, folder + ImageNameOf(entry));
  // The comet's pixels are marked as scored only once the write has succeeded.
  if (outcome == ManualOutcome::kScored) eachPixel([&](std::size_t at) { scored[at] = 1; });
  if (!ok && outcome == ManualOutcome::kScored)
    message_ = "some comet thumbnails could not be written into " + folder;
  return outcome;
}
