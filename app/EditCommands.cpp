// The commands that change results after scoring: the size filter,
// "Delete This Data", and undo and redo of the last grid edit.
#include <QAction>
#include <QApplication>
#include <QToolBar>

#include "DeleteThisData.h"
#include "FilterPanel.h"
#include "ImageBrowser.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "ScopedTrace.h"
#include "SizeFilter.h"

namespace {

// Prefix for trace names, such as "TMainApplicationForm::FilterButtonClick".
const std::string kForm = "TMainApplicationForm::";

}  // namespace

// The menu item and tool button of each pair share one handler. The call at the end sets the first
// enabled state of undo and redo from edits_.
void TMainApplicationForm::BuildEditCommands() {
  connect(Command("FilterButton"), &QAction::triggered, this, [this] { FilterButtonClick(); });
  connect(filterPanel_, &FilterPanel::PreviewClicked, this, [this] { PreviewFilterButtonClick(); });
  connect(filterPanel_, &FilterPanel::ApplyClicked, this, [this] { ApplyFilterButtonClick(); });
  for (const char* name : {"DeleteThisDataMenuItem", "DeleteThisDataButton"})
    connect(Command(name), &QAction::triggered, this, [this] { DeleteThisDataMenuItemClick(); });
  // Undo takes Ctrl+Z, and redo takes either Ctrl+Shift+Z or Ctrl+Y. Both are set on the menu
  // items only.
  const QKeySequence undoKeys[] = {QKeySequence("Ctrl+Z")};
  const QKeySequence redoKeys[] = {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")};
  Command("UndoMenuItem")
      ->setShortcuts(QList<QKeySequence>(std::begin(undoKeys), std::end(undoKeys)));
  Command("RedoMenuItem")
      ->setShortcuts(QList<QKeySequence>(std::begin(redoKeys), std::end(redoKeys)));
  for (const char* name : {"UndoMenuItem", "UndoButton", "RedoMenuItem", "RedoButton"})
    connect(Command(name), &QAction::triggered, this, [this, name] { UndoMenuItemClick(name); });
  UpdateUndoCommands();
}

// Both the menu item and the button follow edits_, so this runs after every apply, undo, redo and
// clear of the history.
void TMainApplicationForm::UpdateUndoCommands() {
  for (const char* name : {"UndoMenuItem", "UndoButton"})
    Command(name)->setEnabled(edits_.CanUndo());
  for (const char* name : {"RedoMenuItem", "RedoButton"})
    Command(name)->setEnabled(edits_.CanRedo());
}

// Runs these two handlers in this order after any change to the data on view.
void TMainApplicationForm::DataSetEdited() {
  MetricComboBoxChange();
  DataPointsLabelClick();
}

// The results on disk are not those on view: the data set is read again
// (the image's own, or the folder's summary), which ends the undo.
void TMainApplicationForm::ReloadDataSetOnView() {
  // A folder is read again through the tree-change handler; a single image reloads its own data
  // set and rebinds it.
  if (edits_.Place().isFolder) {
    DirTreeViewChange(Sender::kOther);
    return;
  }
  workspace_.LoadDataSet();
  BindDataSet(false);
}

void TMainApplicationForm::FilterButtonClick() {
  ScopedTrace trace(kForm + "FilterButtonClick");
  QAction* button = Command("FilterButton");
  // The button is checkable; unchecking it hides the panel.
  if (!button->isChecked()) {
    filterPanel_->hide();
    return;
  }
  // Under the tool bar that holds the button.
  QToolBar* bar = findChild<QToolBar*>("ViewToolBar");
  const QWidget* tool = bar->widgetForAction(button);
  // Without a widget for the action, the panel goes to x 0 with width 0, still just below the tool
  // bar.
  const QPoint left = tool != nullptr ? tool->mapTo(this, QPoint(0, 0)) : QPoint();
  filterPanel_->PlaceUnder(left.x(), tool != nullptr ? tool->width() : 0, bar->y() + bar->height());
  filterPanel_->show();
  filterPanel_->raise();
}

void TMainApplicationForm::PreviewFilterButtonClick() {
  ScopedTrace trace(kForm + "PreviewFilterButtonClick");
  const SizeFilterTexts texts = filterPanel_->Texts();
  // A failed settings write is reported in the status line, and the preview still runs.
  if (!WriteSizeFilterTexts(*settings_, texts))
    ShowStatusText("Cannot write the filter limits to the settings file.");
  // The preview works on the workspace data set directly and not through edits_, so the undo
  // commands stay as they were.
  PreviewSizeFilter(workspace_.DataSet(), texts);
  DataSetEdited();
}

void TMainApplicationForm::ApplyFilterButtonClick() {
  ScopedTrace trace(kForm + "ApplyFilterButtonClick");
  const SizeFilterTexts texts = filterPanel_->Texts();
  if (!WriteSizeFilterTexts(*settings_, texts))
    ShowStatusText("Cannot write the filter limits to the settings file.");
  // Deleting comets asks first, with how many and in how many images.
  const SizeFilterPlan plan = edits_.PlanSizeFilter(texts);
  // When the plan deletes nothing, no question is asked. Otherwise it reads, for example, "Delete
  // 3 of 40 comets in 1 image?".
  if (plan.deleted > 0 &&
      AskYesNo("Delete " + std::to_string(plan.deleted) + " of " + std::to_string(plan.comets) +
                   " comets in " + std::to_string(plan.images) +
                   (plan.images == 1 ? " image?" : " images?"),
               "Apply") != kIdYes) {
    trace.SetResult("ABORTED");
    return;
  }
  // The wait cursor covers the apply, reload and refresh, and is restored before any error box
  // appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const EditResult result = edits_.ApplySizeFilter(texts);
  UpdateUndoCommands();
  if (result.reload) ReloadDataSetOnView();
  DataSetEdited();
  QApplication::restoreOverrideCursor();
  if (!result.message.empty()) {
    ShowStatusText(result.message);
    ShowErrorBox(result.message, "Apply");
    trace.SetResult("FAILURE");
  }
}

void TMainApplicationForm::DeleteThisDataMenuItemClick() {
  ScopedTrace trace(kForm + "DeleteThisDataMenuItemClick");
  DeleteReport report;
  switch (tree_->SelectedLevel()) {
    case 0:
      report = DeleteFolderData(tree_->Folder());
      break;
    case 1:
      report = DeleteImageData(tree_->SelectedImagePath());
      break;
    default:
      ShowStatusText("Select an image or a folder whose data to delete.");
      trace.SetResult("ABORTED");
      return;
  }
  // A declined delete keeps the undo history. Done or failed, the history is cleared, because the
  // data on disk may have changed under it.
  if (report.outcome == DeleteOutcome::kDeclined) {
    trace.SetResult("ABORTED");
    return;
  }
  edits_.ClearUndo();
  UpdateUndoCommands();
  if (report.outcome == DeleteOutcome::kFailed) {
    ShowErrorBox(report.message, "Delete this data?");
    trace.SetResult("FAILURE");
  }
  // The tree view is refreshed even after a failure, and the report's message then goes to the
  // status line.
  DirTreeViewClick();
  if (!report.message.empty()) ShowStatusText(report.message);
}

void TMainApplicationForm::UndoMenuItemClick(const std::string& sender) {
  ScopedTrace trace(kForm + "UndoMenuItemClick", sender);
  // Any sender other than the two undo names means redo.
  const bool undo = sender == "UndoMenuItem" || sender == "UndoButton";
  // With nothing to undo or redo, the call ends as ABORTED and leaves the data untouched.
  if (!(undo ? edits_.CanUndo() : edits_.CanRedo())) {
    trace.SetResult("ABORTED");
    return;
  }
  const EditResult result = undo ? edits_.Undo() : edits_.Redo();
  // A folder's comet is shown over the image it came from.
  if (!result.sourceImage.empty()) LoadImageIntoWorkspace(result.sourceImage, true);
  UpdateUndoCommands();
  if (result.reload) ReloadDataSetOnView();
  // The views are refreshed only when the edit changed something or forced a reload.
  if (result.changed || result.reload) DataSetEdited();
  if (!result.message.empty()) {
    // Unlike Apply, a failed undo or redo is reported in the status line only, with no box.
    ShowStatusText(result.message);
    trace.SetResult("FAILURE");
  }
}
