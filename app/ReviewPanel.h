#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "CometEdits.h"
#include "CometGridView.h"
#include "CometInspection.h"
#include "DataSetPlace.h"
#include "ReviewModel.h"
#include "ThumbnailFiles.h"

class CometInspector;
class HistogramView;
class QComboBox;
class ReviewOptions;
class QLabel;
class ScoringWorkspace;

// The review area below the field of view: the data-points label, the
// histogram, the statistics labels, the option row (one sentence of lists)
// and the comet grid, and the comet inspector the window places, with their
// handlers. It
// reviews the data set of the workspace and edits it through the window's
// one CometEdits. One comet can be selected (a click, the arrow keys); the
// selection follows its comet through sorts and redraws, and is dropped
// when the data set is replaced.
class ReviewPanel : public QWidget {
  Q_OBJECT

 public:
  ReviewPanel(ScoringWorkspace& workspace, CometEdits& edits, QWidget* parent = nullptr);

  // What the panel asks of the window: store a list's index under a key of
  // section "main"; the preferences' bucket count text (nothing while there
  // are no preferences) and whether file labels are shown.
  std::function<void(const char* key, int value)> storeSetting;
  std::function<std::optional<std::string>()> bucketCountText;
  std::function<bool()> showFileLabels;

  // The data set on view now comes from this place: nothing is selected
  // and the grid starts at its top.
  void SetPlace(const DataSetPlace& place);
  const DataSetPlace& Place() const { return place_; }
  // Nothing on view: the pictures show their background only.
  void ClearPictures();
  // While a scoring run owns the data set: the panel is shut off and the
  // grid neither reads nor reorders it; afterwards it shows it again.
  void SetScoring(bool running);

  void MetricComboBoxChange();
  void SortComboBoxChange();
  void MinStdDevComboBoxChange();
  void ImageModeComboBoxChange();
  void CursorModeDropDownListChange();
  void DrawHistogram();
  void DrawCometImageGrid();
  void DataPointsLabelClick();
  void CometGridDisplayImageMouseDown(int x, int y);
  // The thumbnail size slider moved (or Ctrl + wheel): stored, laid out
  // again, the selection kept in sight.
  void ThumbnailSizeSliderChange();

  // The selection: a shown comet's record index, or nothing.
  void SelectComet(std::optional<std::uint32_t> record);
  std::optional<std::uint32_t> SelectedComet() const;
  // The arrow keys: the selection moves by columns and rows over the shown
  // comets (the first when nothing is selected).
  void StepSelection(int dx, int dy);
  // The Delete key and the inspector's button: the selected comet is
  // deleted as a "Delete" click deletes it (undoable), and the comet that
  // takes its cell is selected.
  void DeleteSelectedComet();
  // Selects the next outsized comet after the selection, round the grid.
  void SelectNextOutsized();
  int OutsizedCount() const { return outsized_; }
  const ReviewModel& Model() const { return model_; }
  HistogramView* Histogram() const { return histogram_; }
  CometGridView* Grid() const { return grid_; }
  QLabel* DataPointsLabel() const { return dataPoints_; }
  CometInspector* Inspector() const { return inspector_; }
  ReviewOptions* Options() const { return options_; }

 signals:
  // After a click on a comet: its edit's outcome, before the redraw.
  void CometClicked(const EditResult& result);
  // The selection changed (nothing: none), or its comet was edited.
  void SelectionChanged(std::optional<std::uint32_t> record);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::optional<CometGridView::Thumbnail> ThumbnailOf(const CometRecord& comet);
  // The statistics labels of the chosen metric.
  void ShowLabels();
  void StoreListAndDrawGrid(const char* name, QComboBox* list);
  // The selection found again after a layout (nothing when its comet is no
  // longer shown), the inspector and the outsized count brought up to date.
  void FollowSelection();
  void ShowSelection(bool scroll);
  // An edit of the comet in `cell` went through: the review is redrawn and
  // the comet now in that cell selected when `next`, the edited one
  // otherwise.
  void AfterEdit(const EditResult& result, int cell, bool next);

  ScoringWorkspace& workspace_;
  CometEdits& edits_;
  ReviewModel model_;
  DataSetPlace place_;
  bool scoring_ = false;
  std::optional<FolderThumbnailIndex> folderIndex_;
  std::optional<CometKey> selected_;
  int outsized_ = 0;
  QLabel* dataPoints_ = nullptr;
  HistogramView* histogram_ = nullptr;
  QLabel* minimum_ = nullptr;
  QLabel* mean_ = nullptr;
  QLabel* maximum_ = nullptr;
  ReviewOptions* options_ = nullptr;  // its lists are bound here
  CometGridView* grid_ = nullptr;
  CometInspector* inspector_ = nullptr;
};
