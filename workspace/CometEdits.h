#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CometImage.h"
#include "CometRecords.h"
#include "DataSetPlace.h"
#include "ImageDataSetUpdate.h"
#include "SizeFilter.h"

// What a click on a comet of the grid does; the values are also the undo
// actions.
enum class CursorMode : std::int32_t {
  kNoChange = 0,
  kAutoScore = 1,    // measure again, finding the head
  kManualScore = 2,  // measure again about the clicked column
  kDelete = 3,
};

// Start: nothing to undo or redo; Edited: the last edit (or a redo) can be
// undone; Undone: the undo can be redone.
enum class UndoState { kStart, kEdited, kUndone };

struct EditResult {
  bool changed = false;     // the data set on view changed: redraw it
  bool reload = false;      // the results changed on disk: read the data set on view again
  std::string sourceImage;  // folder data sets: the image the comet came from, to show
  std::string message;      // what went wrong; empty when nothing did
};

// What the size filter's Apply would delete: `deleted` of `comets` comets
// (those not deleted yet), in `images` images.
struct SizeFilterPlan {
  std::uint32_t deleted = 0;
  std::uint32_t comets = 0;
  std::uint32_t images = 0;
};

// The edits of the data set on view, with one level of undo and redo: a
// click on a comet of the grid (measure it again, or delete it), the size
// filter's Apply, and a comet added by hand. Each edit is made on what the
// ".cdb" holds now, comet by comet (see UpdateImageDataSet): the image's
// own for one image; for a folder, those of the images its comets came from
// (the folder's own data set has no file). A file that no longer holds the
// comets as they were read refuses the edit with kChangedOnDiskText and
// asks for the view to be read again (`reload`); a file that cannot be
// written refuses it with the reason. A refused edit changes nothing, in
// memory or on disk: an edit of several files that fails part way puts
// back those it wrote. Undo puts every changed record, limit and statistic
// back as it was; a comet added by hand is taken out again and its
// thumbnails go to the trash (that undo cannot be redone).
//
// The window holds one, attached to the data set on view:
// - whenever that data set is replaced (another tree node, a fresh
//   scoring, a folder summary): Attach; after "Delete This Data": ClearUndo;
// - a grid click: Click(mode, record index under the click, x - column x
//   CellWidth, CellWidth, the scale its thumbnail is drawn at); then load `sourceImage` (when set) into the
//   workspace as the field of view, redraw when `changed`, read the data
//   set again when `reload`, show `message` in the status bar;
// - Undo/Redo alike; the four controls follow CanUndo and CanRedo;
// - the sort moves UndoCometIndex() with its comet.
class CometEdits {
 public:
  // Binds to the data set on view (which must outlive the binding) and
  // clears the undo state. Call whenever that data set is replaced.
  void Attach(WellRecord& well, const DataSetPlace& place);
  // Forgets the data set and the undo state.
  void Detach();
  // Back to Start: an undo or redo is never applied to another data set
  // than the one edited, so anything that replaces or rewrites it clears.
  void ClearUndo();

  // A click on the comet with record index `index`. `xInCell` is the
  // click's column inside its grid cell of width `cellWidth`, whose
  // thumbnail is drawn at `scale` ("Manual Score" only). Does nothing when no data set is bound, the index is
  // not a comet or the mode none of the four; a folder comet whose
  // thumbnail its image does not hold is left unchanged.
  EditResult Click(CursorMode mode, std::uint32_t index, int xInCell = 0, int cellWidth = 0,
                   double scale = 1.0);

  // The size filter: what Apply would delete, and Apply itself (the limits
  // corrected and stored, every comet outside them deleted). One image's
  // results are written only when they are its own (see HoldsOwnResults).
  SizeFilterPlan PlanSizeFilter(const SizeFilterTexts& texts) const;
  EditResult ApplySizeFilter(const SizeFilterTexts& texts);

  // A comet that manual scoring added to the bound image's data set (and
  // wrote) becomes the edit to undo; `stem` is its thumbnails' path
  // without extension.
  void NoteAddedComet(const CometRecord& comet, const std::string& stem);

  EditResult Undo();
  EditResult Redo();

  // Where the bound data set comes from.
  const DataSetPlace& Place() const { return place_; }

  bool CanUndo() const { return state_ == UndoState::kEdited; }
  bool CanRedo() const { return state_ == UndoState::kUndone; }
  UndoState State() const { return state_; }
  // A click's edit: the comet as it was before it, as it was before the
  // undo, and the mode (an Apply is 4, a comet added by hand 5).
  const CometRecord& UndoComet() const { return undoComet_; }
  const CometRecord& RedoComet() const { return redoComet_; }
  std::int32_t UndoAction() const { return undoAction_; }
  // The edited comet's record index; a sort moves it with its comet.
  std::int32_t& UndoCometIndex() { return undoCometIndex_; }
  std::int32_t UndoCometIndex() const { return undoCometIndex_; }

  static constexpr std::int32_t kApplyAction = 4;
  static constexpr std::int32_t kAddAction = 5;

 private:
  // One edit as it changes the files and the data set on view.
  struct Edit {
    std::vector<StoredDataSetChange> files;
    std::vector<std::size_t> sources;  // folder: the source image of each file change
    std::optional<std::pair<StoredLimits, StoredLimits>> viewLimits;
    std::string jpgStem;    // a measured comet: its ".jpg" drawn again
    std::string addedStem;  // a comet added by hand: its thumbnails
  };

  std::uint32_t Count() const;  // comets of the bound data set
  bool Bound(std::int64_t index) const;
  EditResult Restore(bool undo);
  std::optional<CometFiles> Locate(const CometRecord& record, EditResult& result) const;
  // Measures a copy of the record again from its ".bmp" thumbnail about
  // `head` (negative: found); nothing with the message set when the
  // thumbnail cannot be read.
  std::unique_ptr<CometImageClass> Measure(CometRecord& record, const std::string& stem,
                                           std::int32_t head, bool manual, int xInCell,
                                           int cellWidth, double scale,
                                           std::string& message) const;
  // Writes an edit's files (forward, or reversed for an undo) and follows
  // them in the data set on view; false with the result's message set
  // when it is refused.
  bool Commit(const Edit& edit, bool forward, EditResult& result);
  // Whether a comet on view comes from the edit's file k (always, for one
  // image).
  bool OfFile(const Edit& edit, std::size_t k, const CometRecord& comet) const;
  // The record index on view of a stored comet of the edit's file k.
  std::optional<std::uint32_t> ViewIndex(const Edit& edit, std::size_t k,
                                         const std::string& name) const;
  void RedrawJpg(const CometRecord& record, const std::string& stem, EditResult& result) const;

  WellRecord* well_ = nullptr;
  DataSetPlace place_;
  UndoState state_ = UndoState::kStart;
  Edit edit_;
  std::string editName_;  // the clicked comet's name (its index follows it)
  CometRecord undoComet_{};
  CometRecord redoComet_{};
  std::int32_t undoCometIndex_ = -1;
  std::int32_t undoAction_ = 0;
};
