/*
 * Loads one image's data set, checks that a ".cdb" belongs to that image, and builds folder
 * summaries that append each counted image's comets tagged with their source index. Every loader
 * writes into the WellRecord it is given and resets its comet array first. Results left aside by a
 * killed run are restored before anything is read, and the statistics are recounted only after all
 * comets are in place.
 */
#include "DataSets.h"

#include <algorithm>
#include <set>

#include "AppPaths.h"
#include "CometDatabase.h"
#include "CometMetrics.h"
#include "DataSetPlace.h"
#include "EventLog.h"
#include "ImagePaths.h"
#include "StagingFolders.h"
#include "SystemInfo.h"

void MakeFreshDataSet(WellRecord& well, const std::string& wellName) {
  well.Version = kDatabaseVersion;
  well.DatabaseType = kCometDataSet;
  well.MinCometArea = 0.0f;
  well.MaxCometArea = 2147483648.0f;
  well.MinCometHeight = 0.0f;
  well.MaxCometHeight = 2147483648.0f;
  well.ScaleX = 1000.0;
  well.ScaleY = 1000.0;
  well.CometCount = 0;
  SetWellName(well, wellName);
  well.Comets = NewCometArray();
}

std::string ForeignResultsText(const std::string& imagePath, const std::string& owner) {
  return "the results in " + DataSetPathOf(imagePath) + " are those of " + owner + ", not of " +
         FileNameOf(imagePath);
}

std::string OwnerOfForeignResults(const std::string& imagePath) {
  const std::string path = DataSetPathOf(imagePath);
  WellRecord well;
  // A missing or unreadable file gives "", the same as results that belong to this image.
  if (!FileExists(path) || !Zelcor_ReadFromDB(path, well)) return {};
  const std::string owner = WellNameOf(well);
  // Only a readable file that names another image yields a non-empty owner.
  return DataSetBelongsTo(owner, imagePath) ? std::string() : owner;
}

bool HoldsOwnResults(const std::string& imagePath, std::string* why) {
  const std::string path = DataSetPathOf(imagePath);
  std::string text;
  WellRecord well;
  std::string reason;
  // Sharing is tested first, so a shared result folder is reported even when a ".cdb" exists and
  // reads.
  if (const std::vector<std::string> sharing = ImagesSharingResultsWith(imagePath);
      !sharing.empty())
    text = SharedResultsText(imagePath, sharing);
  else if (!FileExists(path))
    return false;
  else if (!Zelcor_ReadFromDB(path, well, &reason))
    text = "its results in " + path + " cannot be read: " + reason;
  else if (!DataSetBelongsTo(WellNameOf(well), imagePath))
    text = ForeignResultsText(imagePath, WellNameOf(well));
  else
    return true;
  if (why != nullptr) *why = text;
  return false;
}

bool LoadImageDataSet(const std::string& imagePath, WellRecord& well, std::string* why) {
  const std::string path = DataSetPathOf(imagePath);
  // The old comets are dropped before the read, so nothing from a previous data set survives a
  // failed load.
  well.Comets.reset();
  std::string restored;
  // The restore runs before the existence check, so results put back here are the ones read below.
  RestoreInterruptedResults(imagePath, restored);
  if (why != nullptr) *why = restored;
  auto say = [&](const std::string& text) {
    // A later reason is joined to the restore note with "; " rather than replacing it.
    if (why != nullptr) *why = restored.empty() ? text : restored + "; " + text;
  };
  if (FileExists(path)) {
    if (std::string reason; !Zelcor_ReadFromDB(path, well, &reason)) {
      say("its results in " + path + " cannot be read: " + reason);
    } else if (!DataSetBelongsTo(WellNameOf(well), imagePath)) {
      const std::string text = ForeignResultsText(imagePath, WellNameOf(well));
      LogMessage("ERROR: " + text + "!!!");
      say(text);
      // The foreign comets are dropped, and control falls through to a fresh data set named after
      // this image.
      well.Comets.reset();
    } else {
      // The statistics are counted again from the comets: a file written
      // while a review window or filter preview hid some holds skewed ones.
      Zelcor_ComputeWellStatistics(well);
      if (const std::string shortfall = ShortfallText(path, well); !shortfall.empty())
        say(shortfall);
      return true;
    }
  }
  // This is reached when there is no file, the file is unreadable or the file is foreign; the
  // false return tells the caller nothing was taken from disk.
  MakeFreshDataSet(well, FileNameOf(imagePath));
  return false;
}

std::string ShortfallText(const std::string& dataSetPath, const WellRecord& well) {
  const std::string n = std::to_string(HeldComets(well));
  // The over-limit case is tested first. For example, 900 stored of 1000 claimed with 900 held
  // reads as cut off, while a stored count above the held count reads as over the limit.
  if (well.StoredComets > HeldComets(well))
    return dataSetPath + " holds " + std::to_string(well.StoredComets) + " comets, more than the " +
           std::to_string(WellRecord::kMaxComets) + " one image's results can hold; the first " +
           n + " are counted";
  if (well.StoredComets < well.ClaimedComets)
    return dataSetPath + " is cut off after " + std::to_string(well.StoredComets) + " of its " +
           std::to_string(well.ClaimedComets) + " comets; the " + n + " it holds are counted";
  return {};
}

void BuildFolderSummary(const std::string& folder, WellRecord& well,
                        const std::function<void(int, int)>& progress,
                        std::vector<std::string>* notes) {
  LogMessage("entering BuildFolderSummary(" + folder + ")...");
  BuildImagesSummary(ListFolderImages(AsFolder(folder)), well, progress, notes);
  LogMessage("exiting  BuildFolderSummary(" + std::to_string(well.CometCount) + ")...");
}

void BuildImagesSummary(const std::vector<std::string>& images, WellRecord& well,
                        const std::function<void(int, int)>& progress,
                        std::vector<std::string>* notes) {
  well.Comets.reset();
  MakeFreshDataSet(well, "");
  // The summary starts from an empty array that is grown once for each counted image.
  well.Comets = NewCometArray(0);
  auto note = [&](const std::string& text) {
    LogMessage("ERROR: " + text + "!!!");
    if (notes != nullptr) notes->push_back(text);
  };
  // Sharing and aside flags are computed once for the whole list and indexed like the images.
  const std::vector<std::vector<std::string>> sharingAll = ResultFolderSharing(images);
  const std::vector<bool> aside = ImagesWithResultsAside(images);
  std::set<std::string> reported;
  int done = 0;
  for (std::size_t index = 0; index < images.size(); ++index) {
    const std::string& image = images[index];
    const std::string path = DataSetPathOf(image);
    const std::vector<std::string>& sharing = sharingAll[index];
    // A restore is tried only for an image whose result folder is its own and that has results set
    // aside; the note is kept only when notes are wanted.
    if (std::string restored; sharing.empty() && aside[index] &&
                              RestoreInterruptedResults(image, restored) && notes != nullptr)
      notes->push_back(restored);
    WellRecord scratch;
    std::string reason;
    if (!sharing.empty()) {
      // The set is keyed by result folder, so a group of sharing images is noted once even though
      // each member has a non-empty sharing list.
      if (reported.insert(ResultFolderOf(image)).second)  // once per group
        note(SharedResultsText(image, sharing) + "; none is counted");
    } else if (!FileExists(path)) {
      // Not scored yet: nothing to count.
    } else if (!Zelcor_ReadFromDB(path, scratch, &reason) || scratch.Comets == nullptr) {
      note(path + " cannot be read (" + (reason.empty() ? "no comet list" : reason) +
           "); its comets are not counted");
    } else if (!DataSetBelongsTo(WellNameOf(scratch), image)) {
      note(ForeignResultsText(image, WellNameOf(scratch)) + "; they are not counted");
    } else {
      const std::uint32_t n = HeldComets(scratch);
      if (const std::string shortfall = ShortfallText(path, scratch); !shortfall.empty())
        note(shortfall);
      // The array grows to the old count plus n before the copy. Each added comet is tagged with
      // its image's position in the list, so the third image's comets carry tag 3.
      well.Comets.Grow(std::size_t{well.CometCount} + n);
      CometRecord* added = well.Comets.get() + well.CometCount;
      std::copy_n(scratch.Comets.get(), n, added);
      for (std::uint32_t i = 0; i < n; ++i) TagSourceImage(added[i], index);
      well.CometCount += n;
    }
    // Progress is reported after every image, counted or not, so done always reaches the list's
    // size.
    if (progress) progress(++done, static_cast<int>(images.size()));
  }
  Zelcor_ComputeWellStatistics(well);
}
