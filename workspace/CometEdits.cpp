/*
 * Edits the comets of the bound data set, with one level of undo and redo. Click, ApplySizeFilter
 * and NoteAddedComet each build an Edit: per-file stored changes, plus optional view limits and
 * thumbnail stems. Commit writes those changes one file at a time through UpdateImageDataSet and
 * puts back the files already written if a later one fails. On success it brings the bound
 * WellRecord in line, either from the written file (one image) or by patching comets and
 * recomputing statistics (folder). Restore replays the kept edit_ through Commit, reversed for
 * undo, and moves state_ between Start, Edited and Undone.
 */
#include "CometEdits.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "CometDatabase.h"
#include "CometGridLayout.h"
#include "CometMetrics.h"
#include "DataSets.h"
#include "EventLog.h"
#include "ImagePaths.h"
#include "ProfiledThumbnail.h"
#include "RecycleBin.h"
#include "SystemInfo.h"

namespace {

const std::string kClass = "CometEdits::";

// Joins non-empty texts with "; ", so adding "a" then "b" gives "a; b"; an empty text is dropped.
void AddMessage(std::string& message, const std::string& text) {
  if (text.empty()) return;
  message += message.empty() ? text : "; " + text;
}

}  // namespace

void CometEdits::Attach(WellRecord& well, const DataSetPlace& place) {
  well_ = &well;
  place_ = place;
  ClearUndo();
}

void CometEdits::Detach() {
  well_ = nullptr;
  place_ = DataSetPlace{};
  ClearUndo();
}

// Resets every undo field; an undoCometIndex_ of -1 means no comet on view is marked.
void CometEdits::ClearUndo() {
  state_ = UndoState::kStart;
  edit_ = Edit{};
  editName_.clear();
  undoComet_ = CometRecord{};
  redoComet_ = CometRecord{};
  undoCometIndex_ = -1;
  undoAction_ = 0;
}

// 0 when nothing is bound or the well holds no comet array, so Bound and every loop over the
// comets see none.
std::uint32_t CometEdits::Count() const {
  return well_ == nullptr || well_->Comets == nullptr ? 0 : HeldComets(*well_);
}

bool CometEdits::Bound(std::int64_t index) const {
  return index >= 0 && index < Count();
}

// On success for a folder, the result carries the image the comet came from so the caller can show
// it; on failure the result's message is set and the failure is logged.
std::optional<CometFiles> CometEdits::Locate(const CometRecord& record, EditResult& result) const {
  std::optional<CometFiles> files = LocateCometFiles(place_, record);
  if (!files) {
    result.message = "no image of " + place_.folder + " holds the thumbnail of comet " +
                     ImageNameOf(record) + "; it is left unchanged";
    LogMessage("ERROR: " + result.message + "!!!");
  } else if (place_.isFolder) {
    result.sourceImage = files->sourceImage;
  }
  return files;
}

// The thumbnail is loaded only when its ".bmp" exists; an empty or zero-sized image fails. For a
// manual score, the head column comes from the click position and is written into the record
// before measuring; otherwise `head` is passed through as given.
std::unique_ptr<CometImageClass> CometEdits::Measure(CometRecord& record, const std::string& stem,
                                                     std::int32_t head, bool manual, int xInCell,
                                                     int cellWidth, double scale,
                                                     std::string& message) const {
  const std::string bmp = stem + ".bmp";
  std::unique_ptr<CometImageClass> comet;
  if (FileExists(bmp)) comet = std::make_unique<CometImageClass>(bmp);
  if (comet == nullptr || comet->Image->IsEmpty() || comet->Width() <= 0 || comet->Height() <= 0) {
    message = "cannot read the comet thumbnail " + bmp + "; the comet is left unchanged";
    LogMessage("ERROR: " + message + "!!!");
    return nullptr;
  }
  if (manual) {
    head = HeadColumnInCell(xInCell, cellWidth, comet->Width(), scale);
    record.HeadCenter = static_cast<std::int16_t>(head);
  }
  Zelcor_ComputeMetrics(*comet, record, head, well_->ScaleX, well_->ScaleY);
  return comet;
}

// Measures a scratch copy about the stored head only to get the comet image for the profile plot,
// so `record` stays untouched. A failure here only adds to the message; the committed edit stands.
void CometEdits::RedrawJpg(const CometRecord& record, const std::string& stem,
                           EditResult& result) const {
  CometRecord scratch = record;
  std::string why;
  const std::unique_ptr<CometImageClass> comet =
      Measure(scratch, stem, record.HeadCenter, false, 0, 0, 1.0, why);
  if (comet == nullptr || !SaveProfiledThumbnail(*comet->Image, stem + ".jpg"))
    AddMessage(result.message, "cannot write the comet thumbnail " + stem + ".jpg");
}

// For one image, or a file change without a recorded source, every comet matches. In a folder, the
// comet's source tag must equal that file's source index.
bool CometEdits::OfFile(const Edit& edit, std::size_t k, const CometRecord& comet) const {
  if (!place_.isFolder || k >= edit.sources.size()) return true;
  const std::optional<std::size_t> source = SourceImageOf(comet);
  return source.has_value() && *source == edit.sources[k];
}

std::optional<std::uint32_t> CometEdits::ViewIndex(const Edit& edit, std::size_t k,
                                                   const std::string& name) const {
  for (std::uint32_t i = 0; i < Count(); ++i)
    if (ImageNameOf(well_->Comets[i]) == name && OfFile(edit, k, well_->Comets[i])) return i;
  return std::nullopt;
}

// Builds the changes in forward or reversed form, then writes them in order. `written[k]` receives
// the data set stored for change k. Example: three files where the third is refused, so the second
// and then the first are reversed, and nothing stays half-done.
bool CometEdits::Commit(const Edit& edit, bool forward, EditResult& result) {
  std::vector<StoredDataSetChange> changes;
  for (const StoredDataSetChange& c : edit.files) changes.push_back(forward ? c : c.Reversed());
  std::vector<WellRecord> written(changes.size());
  for (std::size_t k = 0; k < changes.size(); ++k) {
    std::string why;
    const StoredUpdate stored = UpdateImageDataSet(changes[k], &why, &written[k], well_);
    if (stored == StoredUpdate::kWritten) continue;
    // Nothing half-done: the files already written are put back.
    for (std::size_t j = k; j-- > 0;) {
      std::string back;
      if (UpdateImageDataSet(changes[j].Reversed(), &back) != StoredUpdate::kWritten)
        AddMessage(why, back);
    }
    AddMessage(result.message,
               why + (stored == StoredUpdate::kChanged ? "" : "; the edit is not made"));
    // Only kChanged means the file differs from what was read, so the view must be read again;
    // other refusals keep the view as it is.
    result.reload = stored == StoredUpdate::kChanged;
    return false;
  }
  // One image has one file change, so the view simply takes over the data set just written.
  if (!place_.isFolder && !written.empty()) {
    FollowWrittenDataSet(*well_, written.front());
  } else {
    // A folder: each changed comet as its image's file now holds it, then
    // the folder's statistics. The comets on view by name, looked up once.
    std::unordered_multimap<std::string, std::uint32_t> named;
    // A multimap, because comets of different images in a folder can share a name; OfFile then
    // picks the one that came from file k.
    for (std::uint32_t i = 0; i < Count(); ++i) named.emplace(ImageNameOf(well_->Comets[i]), i);
    for (std::size_t k = 0; k < changes.size(); ++k) {
      for (const StoredCometChange& c : changes[k].comets) {
        std::optional<std::uint32_t> i;
        const auto [first, last] = named.equal_range(c.imageName);
        for (auto it = first; it != last && !i; ++it)
          if (OfFile(edit, k, well_->Comets[it->second])) i = it->second;
        // A comet that is not on view, or that the change takes away (it has no `after`), is left
        // as the view holds it.
        if (!i || !c.after) continue;
        CometRecord& record = well_->Comets[*i];
        CometRecord now = *c.after;
        // The view's Included flag and its four source-tag bytes are kept, so the patched comet
        // keeps matching its image through SourceImageOf.
        now.Included = record.Included;
        std::copy_n(record.Reserved + kSourceTagOffset, 4, now.Reserved + kSourceTagOffset);
        record = now;
      }
    }
    // Forward takes the new limits (second) and an undo the old ones (first).
    if (edit.viewLimits)
      PutLimits(*well_, forward ? edit.viewLimits->second : edit.viewLimits->first);
    Zelcor_ComputeWellStatistics(*well_);
  }
  result.changed = true;
  if (!edit.jpgStem.empty() && !changes.empty() && !changes.front().comets.empty() &&
      changes.front().comets.front().after)
    RedrawJpg(*changes.front().comets.front().after, edit.jpgStem, result);
  // Thumbnails go to the trash only when a comet added by hand is undone.
  if (!edit.addedStem.empty() && !forward) {
    for (const char* extension : {".bmp", ".jpg"}) {
      const std::string file = edit.addedStem + extension;
      if (FileExists(file) && MoveToTrash(file) != 0)
        AddMessage(result.message, "cannot move " + file + " to the trash");
    }
  }
  return true;
}

// Any index beyond the comets, or a mode outside 0..3, returns an empty result without logging.
// kNoChange only locates the comet, which sets sourceImage for a folder.
EditResult CometEdits::Click(CursorMode mode, std::uint32_t index, int xInCell, int cellWidth,
                             double scale) {
  EditResult result;
  if (!Bound(index) || mode < CursorMode::kNoChange || mode > CursorMode::kDelete) return result;
  LogMessage("entering " + kClass + "Click(" + std::to_string(static_cast<int>(mode)) + ", " +
             std::to_string(index) + ")...");
  auto finish = [&](const char* word) {
    LogMessage("exiting  " + kClass + "Click(" + word + ")...");
    return result;
  };
  const CometRecord before = well_->Comets[index];
  const std::optional<CometFiles> files = Locate(before, result);
  if (!files) return finish("FAILURE");
  if (mode == CursorMode::kNoChange) return finish("SUCCESS");

  CometRecord after = before;
  if (mode == CursorMode::kDelete) {
    after.Deleted = 1;
  } else if (Measure(after, files->stem, -1, mode == CursorMode::kManualScore, xInCell, cellWidth,
                     scale, result.message) == nullptr) {
    return finish("FAILURE");
  }
  const std::string name = ImageNameOf(before);
  Edit edit;
  // One file change holding one comet change, from `before` to `after`.
  edit.files.push_back({files->dataSetPath, files->sourceImage, {{name, before, after}}, {}});
  if (place_.isFolder) {
    // The source index comes from the comet's tag, or else from the located image's position in
    // the folder's image list.
    const auto at = std::find(place_.images.begin(), place_.images.end(), files->sourceImage);
    edit.sources.push_back(
        SourceImageOf(before).value_or(static_cast<std::size_t>(at - place_.images.begin())));
  }
  // A deleted comet's ".jpg" is not drawn again.
  if (mode != CursorMode::kDelete) edit.jpgStem = files->stem;
  if (!Commit(edit, true, result)) return finish("FAILURE");
  edit_ = std::move(edit);
  editName_ = name;
  undoComet_ = before;
  // The undo index is looked up after the commit, in the view as it now stands.
  const std::optional<std::uint32_t> now = ViewIndex(edit_, 0, name);
  undoCometIndex_ = now ? static_cast<std::int32_t>(*now) : -1;
  undoAction_ = static_cast<std::int32_t>(mode);
  state_ = UndoState::kEdited;
  // Reports FAILURE when a message was set even though the edit was made, for example when the
  // ".jpg" could not be redrawn.
  return finish(result.message.empty() ? "SUCCESS" : "FAILURE");
}

// Counts comets not yet deleted and those outside the limits. The images are counted as distinct
// names in a set: the bound image, the comet's source image, or the comet's own name when its tag
// gives no image.
SizeFilterPlan CometEdits::PlanSizeFilter(const SizeFilterTexts& texts) const {
  SizeFilterPlan plan;
  const SizeLimits limits = CorrectSizeLimits(ParseSizeLimits(texts));
  std::set<std::string> images;
  for (std::uint32_t i = 0; i < Count(); ++i) {
    const CometRecord& comet = well_->Comets[i];
    if (comet.Deleted != 0) continue;
    ++plan.comets;
    if (InsideSizeLimits(comet, limits)) continue;
    ++plan.deleted;
    if (!place_.isFolder) {
      images.insert(place_.imagePath);
    } else if (const std::optional<std::size_t> source = SourceImageOf(comet);
               source && *source < place_.images.size()) {
      images.insert(place_.images[*source]);
    } else {
      images.insert(ImageNameOf(comet));
    }
  }
  plan.images = static_cast<std::uint32_t>(images.size());
  return plan;
}

EditResult CometEdits::ApplySizeFilter(const SizeFilterTexts& texts) {
  EditResult result;
  if (well_ == nullptr) return result;
  LogMessage("entering " + kClass + "ApplySizeFilter()...");
  auto finish = [&](const char* word) {
    LogMessage("exiting  " + kClass + "ApplySizeFilter(" + word + ")...");
    return result;
  };
  // Parsed and corrected exactly as PlanSizeFilter does, so Apply deletes what the plan counted.
  const SizeLimits corrected = CorrectSizeLimits(ParseSizeLimits(texts));
  const StoredLimits limits{corrected.minArea, corrected.maxArea, corrected.minHeight,
                            corrected.maxHeight};
  Edit edit;
  // The pair holds the view's limits before and after, which Commit chooses between by direction.
  edit.viewLimits = std::make_pair(LimitsOf(*well_), limits);
  // Gives one file change per source image, in order of the first comet found outside the limits;
  // `edit.sources` grows alongside `edit.files`.
  std::map<std::size_t, std::size_t> fileOf;  // source image -> its file change
  std::vector<StoredCometChange> single;
  for (std::uint32_t i = 0; i < Count(); ++i) {
    const CometRecord& comet = well_->Comets[i];
    if (comet.Deleted != 0 || InsideSizeLimits(comet, corrected)) continue;
    CometRecord deleted = comet;
    deleted.Deleted = 1;
    StoredCometChange change{ImageNameOf(comet), comet, deleted};
    if (!place_.isFolder) {
      single.push_back(std::move(change));
      continue;
    }
    const std::optional<std::size_t> source = SourceImageOf(comet);
    if (!source || *source >= place_.images.size()) continue;  // no image to write it to
    auto [entry, fresh] = fileOf.try_emplace(*source, edit.files.size());
    if (fresh) {
      const std::string& image = place_.images[*source];
      edit.files.push_back({DataSetPathOf(image), image, {}, {}});
      edit.sources.push_back(*source);
    }
    edit.files[entry->second].comets.push_back(std::move(change));
  }
  if (!place_.isFolder) {
    // Only an image's own results are written over: nothing is made for an
    // image that was never scored, and a ".cdb" that cannot be read or
    // holds another image's results stays as it is.
    std::string why;
    WellRecord stored;
    // The file change also carries the stored file's own limits, paired with the new ones.
    if (HoldsOwnResults(place_.imagePath, &why) && Zelcor_ReadFromDB(place_.dataSetPath, stored)) {
      edit.files.push_back({place_.dataSetPath, place_.imagePath, std::move(single),
                            std::make_pair(LimitsOf(stored), limits)});
    } else if (!why.empty()) {
      result.message = why + "; " + place_.dataSetPath + " is left as it was";
      LogMessage("ERROR: " + why + "!!!");
      return finish("FAILURE");
    } else if (Count() > 0) {
      // Comets on view whose file is gone.
      result.message = std::string(kChangedOnDiskText) + " (" + place_.dataSetPath +
                       " is gone); nothing is changed";
      result.reload = true;
      LogMessage("ERROR: " + result.message + "!!!");
      return finish("CHANGED");
    } else {
      // Never scored: no comets, only the limits of the data set on view.
      PutLimits(*well_, limits);
      Zelcor_ComputeWellStatistics(*well_);
      result.changed = true;
      return finish("SUCCESS");
    }
  }
  if (!Commit(edit, true, result)) return finish("FAILURE");
  edit_ = std::move(edit);
  // An Apply has no single comet, so the name is cleared and no index is marked.
  editName_.clear();
  undoCometIndex_ = -1;
  undoAction_ = kApplyAction;
  state_ = UndoState::kEdited;
  return finish(result.message.empty() ? "SUCCESS" : "FAILURE");
}

// Only for one bound image. The change has no `before`, so its reversal takes the comet out again;
// undoComet_ is left empty.
void CometEdits::NoteAddedComet(const CometRecord& comet, const std::string& stem) {
  if (well_ == nullptr || place_.isFolder) return;
  Edit edit;
  edit.files.push_back(
      {place_.dataSetPath, place_.imagePath, {{ImageNameOf(comet), std::nullopt, comet}}, {}});
  edit.addedStem = stem;
  edit_ = std::move(edit);
  editName_ = ImageNameOf(comet);
  const std::optional<std::uint32_t> now = ViewIndex(edit_, 0, editName_);
  undoCometIndex_ = now ? static_cast<std::int32_t>(*now) : -1;
  undoComet_ = CometRecord{};
  undoAction_ = kAddAction;
  state_ = UndoState::kEdited;
}

EditResult CometEdits::Undo() {
  return CanUndo() ? Restore(true) : EditResult{};
}

EditResult CometEdits::Redo() {
  return CanRedo() ? Restore(false) : EditResult{};
}

// `before` is read from the view before the commit and becomes redoComet_ after an undo, or
// undoComet_ after a redo. `click` is true only for actions 1 to 3.
EditResult CometEdits::Restore(bool undo) {
  EditResult result;
  if (well_ == nullptr) return result;
  const char* name = undo ? "Undo" : "Redo";
  LogMessage("entering " + kClass + name + "(" + std::to_string(undoCometIndex_) + ")...");
  auto finish = [&](const char* word) {
    LogMessage("exiting  " + kClass + name + "(" + word + ")...");
    return result;
  };
  const bool click = undoAction_ >= static_cast<std::int32_t>(CursorMode::kAutoScore) &&
                     undoAction_ <= static_cast<std::int32_t>(CursorMode::kDelete);
  const std::optional<std::uint32_t> at =
      editName_.empty() ? std::nullopt : ViewIndex(edit_, 0, editName_);
  const CometRecord before = at ? well_->Comets[*at] : CometRecord{};
  if (click && at && place_.isFolder) {
    // The comet is shown over its image, as after the click.
    if (const std::optional<CometFiles> files = LocateCometFiles(place_, before))
      result.sourceImage = files->sourceImage;
  }
  // An undo commits the edit reversed; a redo commits it forward again.
  if (!Commit(edit_, !undo, result)) return finish("FAILURE");
  const std::optional<std::uint32_t> now =
      editName_.empty() ? std::nullopt : ViewIndex(edit_, 0, editName_);
  undoCometIndex_ = now ? static_cast<std::int32_t>(*now) : -1;
  if (undoAction_ == kAddAction && undo) {
    // The comet and its thumbnails are gone: there is nothing to redo.
    ClearUndo();
  } else if (undo) {
    redoComet_ = before;
    state_ = UndoState::kUndone;
  } else {
    undoComet_ = before;
    state_ = UndoState::kEdited;
  }
  return finish(result.message.empty() ? "SUCCESS" : "FAILURE");
}
