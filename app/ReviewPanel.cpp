/*
 * Assembles and runs the review area: the data-point count, histogram, metric statistics, option
 * row and thumbnail grid, plus a comet inspector that the window places. Each option change pushes
 * the lists' current values into the model, lays the grid out again from the workspace's data set
 * and redraws. Clicks, keys and inspector buttons select comets or pass edits to CometEdits, and
 * AfterEdit then redraws and reselects. A selection is held both as the grid's record index and as
 * a CometKey in selected_, so it can be found again after a relayout. While scoring runs, the
 * panel is disabled and the drawing handlers return early.
 */
#include "ReviewPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cstdlib>

#include "CometGridView.h"
#include "CometInspector.h"
#include "EventLog.h"
#include "HistogramView.h"
#include "ReviewOptions.h"
#include "ReviewTexts.h"
#include "ScopedTrace.h"
#include "ScoringWorkspace.h"

namespace {

const std::string kForm = "TMainApplicationForm::";

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The hourglass for the length of a handler.
class BusyCursor {
 public:
  // The wait cursor is set on construction and restored on destruction, so every return path of a
  // handler puts it back; copying is deleted so each object restores exactly once.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

ReviewPanel::ReviewPanel(ScoringWorkspace& workspace, CometEdits& edits, QWidget* parent)
    : QWidget(parent), workspace_(workspace), edits_(edits) {
  setObjectName("ReviewPanel");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto label = [this](const char* name, const char* text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  dataPoints_ =
      label("DataPointsLabel", "showing 0 (0%) of 0 data points (0 total data points acquired)");
  // A label takes no clicks itself; eventFilter turns a mouse press on it into
  // DataPointsLabelClick and still passes the press on.
  dataPoints_->installEventFilter(this);
  column->addWidget(dataPoints_, 0, Qt::AlignHCenter);
  histogram_ = new HistogramView(this);
  column->addWidget(histogram_);
  auto* base = new QFrame(this);
  base->setFrameShape(QFrame::HLine);
  base->setFixedHeight(1);
  base->setStyleSheet("background: palette(window-text); border: none;");
  column->addWidget(base);

  auto* statistics = new QHBoxLayout;
  minimum_ = label("MinMetricLabel", " 00.000 (minimum)");
  mean_ = label("MeanMetricLabel", "\u03bc = 0.000, \u03c3 = 0.000");
  maximum_ = label("MaxMetricLabel", "(maximum) 00.000 ");
  minimum_->setFixedWidth(200);
  maximum_->setFixedWidth(200);
  maximum_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statistics->addWidget(minimum_);
  statistics->addWidget(mean_, 1, Qt::AlignHCenter);
  statistics->addWidget(maximum_);
  column->addLayout(statistics);

  options_ = new ReviewOptions(this);
  column->addWidget(options_);

  grid_ = new CometGridView(
      model_, [this](const CometRecord& comet) { return ThumbnailOf(comet); }, this);
  column->addWidget(grid_, 1);
  // Placed by the window, beside the field of view and the review area.
  inspector_ = new CometInspector(this);

  connect(options_->Metric(), &QComboBox::currentIndexChanged, this,
          [this] { MetricComboBoxChange(); });
  connect(options_->Sort(), &QComboBox::currentIndexChanged, this,
          [this] { SortComboBoxChange(); });
  connect(options_->MinBound(), &QComboBox::currentIndexChanged, this,
          [this] { MinStdDevComboBoxChange(); });
  // Both bounds share one handler, which hands the pair to the model together.
  connect(options_->MaxBound(), &QComboBox::currentIndexChanged, this,
          [this] { MinStdDevComboBoxChange(); });
  connect(options_->ImageMode(), &QComboBox::currentIndexChanged, this,
          [this] { ImageModeComboBoxChange(); });
  connect(options_->CursorMode(), &QComboBox::currentIndexChanged, this,
          [this] { CursorModeDropDownListChange(); });
  connect(grid_, &CometGridView::WidthChanged, this, [this] { DrawCometImageGrid(); });
  connect(grid_, &CometGridView::Clicked, this,
          [this](int x, int y) { CometGridDisplayImageMouseDown(x, y); });
  connect(grid_, &CometGridView::StepSelection, this,
          [this](int dx, int dy) { StepSelection(dx, dy); });
  connect(grid_, &CometGridView::DeleteSelected, this, [this] { DeleteSelectedComet(); });
  connect(inspector_, &CometInspector::DeleteClicked, this, [this] { DeleteSelectedComet(); });
  // Each wheel notch moves the slider one single step; QSlider clamps the value, and valueChanged
  // then stores it and redraws through ThumbnailSizeSliderChange.
  connect(grid_, &CometGridView::ThumbnailSizeSteps, this, [this](int notches) {
    QSlider* size = options_->ThumbnailSize();
    size->setValue(size->value() + notches * size->singleStep());
  });
  connect(options_->ThumbnailSize(), &QSlider::valueChanged, this,
          [this] { ThumbnailSizeSliderChange(); });
  connect(inspector_, &CometInspector::NextOutsizedClicked, this, [this] { SelectNextOutsized(); });
}

bool ReviewPanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == dataPoints_ && e->type() == QEvent::MouseButtonPress) DataPointsLabelClick();
  return QWidget::eventFilter(watched, e);
}

void ReviewPanel::SetPlace(const DataSetPlace& place) {
  place_ = place;
  // A single-image place leaves no folder index, and ThumbnailOf then uses dataSetPath instead.
  folderIndex_.reset();
  if (place_.isFolder) folderIndex_.emplace(place_.images);
  // Clears both the grid selection and the stored key and emits SelectionChanged with no comet.
  SelectComet(std::nullopt);
  grid_->ScrollToTop();
}

void ReviewPanel::ClearPictures() {
  histogram_->Clear();
  grid_->Show(nullptr);
  ShowLabels();
  SelectComet(std::nullopt);
  outsized_ = 0;
  inspector_->ShowOutsizedCount(0);
}

void ReviewPanel::SetScoring(bool running) {
  scoring_ = running;
  // The inspector is disabled on its own because the window places it outside this widget's
  // layout.
  setEnabled(!running);
  inspector_->setEnabled(!running);
  grid_->Show(running ? nullptr : &workspace_.DataSet());
}

void ReviewPanel::ShowLabels() {
  const StatisticsTexts texts = model_.Labels(workspace_.DataSet());
  minimum_->setText(Q(texts.minimum));
  mean_->setText(Q(texts.mean));
  maximum_->setText(Q(texts.maximum));
}

std::optional<CometGridView::Thumbnail> ReviewPanel::ThumbnailOf(const CometRecord& comet) {
  const char* extension = model_.Extension();
  if (!place_.isFolder)
    return CometGridView::Thumbnail{SingleImageThumbnail(place_.dataSetPath, comet, extension), {}};
  if (!folderIndex_) return std::nullopt;
  const std::optional<FolderThumbnail> found = folderIndex_->Find(comet, extension);
  if (!found) return std::nullopt;
  // With no showFileLabels callback set, file labels are shown.
  const bool labels = showFileLabels ? showFileLabels() : true;
  return CometGridView::Thumbnail{
      found->path, labels ? FileLabelText(folderIndex_->Images()[found->image]) : std::string()};
}

void ReviewPanel::MetricComboBoxChange() {
  ScopedTrace trace(kForm + "MetricComboBoxChange");
  BusyCursor busy;
  // When ChooseMetricFromList returns true, the list is reset to the model's metric with its
  // signals blocked, so this handler is not re-entered; the stored index is read after that.
  if (model_.ChooseMetricFromList(options_->Metric()->currentIndex())) {
    const QSignalBlocker quiet(options_->Metric());
    options_->Metric()->setCurrentIndex(model_.Metric());
  }
  if (storeSetting) storeSetting("MetricComboBox", options_->Metric()->currentIndex());
  DrawHistogram();
  ShowLabels();
  DrawCometImageGrid();
}

void ReviewPanel::SortComboBoxChange() {
  StoreListAndDrawGrid("SortComboBox", options_->Sort());
}

void ReviewPanel::ImageModeComboBoxChange() {
  StoreListAndDrawGrid("ImageModeComboBox", options_->ImageMode());
}

// The list's index stored under its name, the grid drawn again (which takes
// the lists as they show).
void ReviewPanel::StoreListAndDrawGrid(const char* name, QComboBox* list) {
  ScopedTrace trace(kForm + name + "Change");
  BusyCursor busy;
  if (storeSetting) storeSetting(name, list->currentIndex());
  DrawCometImageGrid();
}

void ReviewPanel::MinStdDevComboBoxChange() {
  ScopedTrace trace(kForm + "MinStdDevComboBoxChange");
  // The bounds are not stored as settings; the count is refreshed here too because
  // DrawCometImageGrid returns early when no image is loaded or a run is scoring.
  model_.SetWindowItems(options_->MinBound()->currentIndex(), options_->MaxBound()->currentIndex());
  DrawCometImageGrid();
  DataPointsLabelClick();
}

void ReviewPanel::CursorModeDropDownListChange() {
  grid_->SetCursorMode(options_->CursorMode()->currentIndex());
}

void ReviewPanel::DrawHistogram() {
  const std::optional<std::string> text = bucketCountText ? bucketCountText() : std::nullopt;
  if (!text || scoring_) return;  // no preferences yet, or the data set is a run's
  ScopedTrace trace(kForm + "DrawHistogram");
  const HistogramPicture plan = model_.Histogram(workspace_.DataSet(), *text, histogram_->height());
  // A failed plan is logged but still handed to the view, and its resultWord becomes the trace
  // result.
  if (!plan.drawn) LogMessage("ERROR: " + plan.error);
  histogram_->Draw(plan);
  trace.SetResult(plan.resultWord);
}

void ReviewPanel::DrawCometImageGrid() {
  if (workspace_.Image() == nullptr || scoring_) return;
  BusyCursor busy;
  // The lists as they show now (restored settings run no handler).
  model_.SetSortItem(options_->Sort()->currentIndex());
  model_.SetImageModeItem(options_->ImageMode()->currentIndex());
  model_.SetWindowItems(options_->MinBound()->currentIndex(), options_->MaxBound()->currentIndex());
  model_.SetThumbnailSize(options_->ThumbnailSize()->value());
  // The layout gets the grid's text height and visible width, plus the undo comet index from the
  // edits.
  model_.LayOutGrid(workspace_.DataSet(), grid_->TextHeight(), grid_->ViewWidth(),
                    edits_.UndoCometIndex());
  grid_->Show(&workspace_.DataSet());
  // Runs after the new layout, so the stored key is looked up among the new cells.
  FollowSelection();
  // The count follows what the display window now shows.
  DataPointsLabelClick();
}

void ReviewPanel::ThumbnailSizeSliderChange() {
  if (storeSetting) storeSetting("ThumbnailSizeSlider", options_->ThumbnailSize()->value());
  DrawCometImageGrid();
  if (const std::optional<std::uint32_t> record = SelectedComet())
    grid_->ScrollToRecord(*record);
}

void ReviewPanel::FollowSelection() {
  const WellRecord& well = workspace_.DataSet();
  const GridLayout& layout = model_.Layout();
  outsized_ = 0;
  // Either side alone counts as a selection. The key is resolved to its current record, a comet no
  // longer found or without a cell is deselected, and otherwise the grid gets the new index
  // without scrolling.
  if (grid_->Selected() || selected_) {
    const std::optional<std::uint32_t> found = selected_ ? FindComet(well, *selected_) : std::nullopt;
    if (!found || !layout.CellOf(*found)) {
      SelectComet(std::nullopt);
    } else {
      grid_->SetSelected(found);
      ShowSelection(false);
    }
  }
  const int filled = layout.FilledCells();
  // Cell records at or beyond HeldComets are skipped because there is no comet to index.
  for (int c = 0; c < filled; ++c) {
    const auto record = static_cast<std::uint32_t>(layout.cells[static_cast<std::size_t>(c)]);
    if (record < HeldComets(well) && IsOutsized(well.Comets[record], layout.typical)) ++outsized_;
  }
  inspector_->ShowOutsizedCount(outsized_);
}

std::optional<std::uint32_t> ReviewPanel::SelectedComet() const {
  return grid_->Selected();
}

void ReviewPanel::SelectComet(std::optional<std::uint32_t> record) {
  const WellRecord& well = workspace_.DataSet();
  // A record out of range, or a data set with no comets, clears the selection instead.
  if (record && (well.Comets == nullptr || *record >= HeldComets(well))) record.reset();
  selected_.reset();
  if (record) selected_ = KeyOf(well.Comets[*record]);
  grid_->SetSelected(record);
  ShowSelection(record.has_value());
  emit SelectionChanged(record);
}

void ReviewPanel::ShowSelection(bool scroll) {
  const std::optional<std::uint32_t> record = grid_->Selected();
  if (!record) {
    inspector_->Clear();
    return;
  }
  const WellRecord& well = workspace_.DataSet();
  inspector_->Show(DescribeComet(well, *record, place_, model_.Layout().typical),
                   grid_->PictureOf(well.Comets[*record]));
  // Scrolls only when asked, so FollowSelection keeps the view where it was.
  if (scroll) grid_->ScrollToRecord(*record);
}

void ReviewPanel::StepSelection(int dx, int dy) {
  if (workspace_.Image() == nullptr || scoring_) return;
  const GridLayout& layout = model_.Layout();
  const std::optional<std::uint32_t> now = SelectedComet();
  const std::optional<int> cell = now ? layout.CellOf(*now) : std::nullopt;
  // Nothing selected yet: an arrow key selects the first comet; Home, End
  // and the page keys go as far from it as from a selection there.
  const bool arrow = std::abs(dx) + std::abs(dy) == 1;
  // With no selection, Right (dx 1) is an arrow and steps from cell 0 by (0, 0), which is the
  // first comet; other keys step from cell 0 by their own dx, dy. A negative result means there is
  // no cell to go to.
  const int to = cell ? layout.StepFrom(*cell, dx, dy)
                      : arrow ? layout.StepFrom(0, 0, 0) : layout.StepFrom(0, dx, dy);
  if (to < 0) return;
  const auto record = static_cast<std::uint32_t>(layout.cells[static_cast<std::size_t>(to)]);
  // Reselecting the same record is skipped, so SelectionChanged fires only on a real move.
  if (record != now) SelectComet(record);
}

void ReviewPanel::SelectNextOutsized() {
  if (workspace_.Image() == nullptr || scoring_) return;
  const WellRecord& well = workspace_.DataSet();
  const GridLayout& layout = model_.Layout();
  const int filled = layout.FilledCells();
  if (filled == 0 || well.Comets == nullptr) return;
  const std::optional<std::uint32_t> now = SelectedComet();
  // Is -1 when nothing is selected or the selection has no cell, so the search starts at cell 0.
  const int from = now ? layout.CellOf(*now).value_or(-1) : -1;
  for (int k = 1; k <= filled; ++k) {
    // Wraps once through the filled cells and ends at the selected cell itself: with 5 cells from
    // cell 3, k = 1..5 visits 4, 0, 1, 2, 3.
    const int c = (from + k + filled) % filled;
    const auto record = static_cast<std::uint32_t>(layout.cells[static_cast<std::size_t>(c)]);
    if (record < HeldComets(well) && IsOutsized(well.Comets[record], layout.typical)) {
      SelectComet(record);
      return;
    }
  }
}

void ReviewPanel::DeleteSelectedComet() {
  const std::optional<std::uint32_t> record = SelectedComet();
  if (workspace_.Image() == nullptr || scoring_ || !record) return;
  BusyCursor busy;
  // The cell is read before the edit changes the layout, so the comet that moves into it becomes
  // the next selection.
  const std::optional<int> cell = model_.Layout().CellOf(*record);
  const EditResult result = edits_.Click(CursorMode::kDelete, *record);
  emit CometClicked(result);
  AfterEdit(result, cell.value_or(0), true);
}

void ReviewPanel::AfterEdit(const EditResult& result, int cell, bool next) {
  if (!result.changed && !result.reload) return;
  // The key is copied first because the redraw below can clear selected_ through FollowSelection.
  const std::optional<CometKey> edited = selected_;
  // Redraws the histogram, labels and grid from the edited data set.
  MetricComboBoxChange();
  const GridLayout& layout = model_.Layout();
  const int filled = layout.FilledCells();
  if (next) {
    if (filled == 0) {
      SelectComet(std::nullopt);
    } else {
      // Clamped so that deleting the last of 8 cells (cell 7) leaves 7 cells filled and selects
      // cell 6.
      const int at = std::clamp(cell, 0, filled - 1);
      SelectComet(static_cast<std::uint32_t>(layout.cells[static_cast<std::size_t>(at)]));
    }
    return;
  }
  // The edited comet again (its values changed), where it now is.
  const std::optional<std::uint32_t> found =
      edited ? FindComet(workspace_.DataSet(), *edited) : std::nullopt;
  // Deselects when the edited comet is gone or has no cell in the new layout.
  SelectComet(found && layout.CellOf(*found) ? found : std::nullopt);
}

void ReviewPanel::DataPointsLabelClick() {
  dataPoints_->setText(Q(DataPointsText(workspace_.DataSet())));
}

void ReviewPanel::CometGridDisplayImageMouseDown(int x, int y) {
  if (workspace_.Image() == nullptr) return;
  BusyCursor busy;
  grid_->setFocus();
  // A click on empty grid space returns without selecting or editing.
  const std::optional<std::uint32_t> index = model_.CometAt(workspace_.DataSet(), x, y);
  if (!index) return;
  const GridLayout& layout = model_.Layout();
  const int cell = layout.CellAt(x, y).value_or(0);
  const auto mode = static_cast<CursorMode>(options_->CursorMode()->currentIndex());
  // The x position inside the cell, given to the edit with the cell width and the thumbnail's
  // scale; it is 0 when the layout has no cell width.
  const int xInCell = layout.cellWidth > 0 ? x % layout.cellWidth : 0;
  const CometRecord& comet = workspace_.DataSet().Comets[*index];
  const double scale = ThumbnailScale(layout, comet.ImageWidth, comet.ImageHeight);
  // Selected quietly first: the window shows the comet's image after the
  // edit, as a click always did.
  selected_ = KeyOf(comet);
  grid_->SetSelected(*index);
  ShowSelection(false);
  const EditResult result = edits_.Click(mode, *index, xInCell, layout.cellWidth, scale);
  emit CometClicked(result);
  // A click that changed nothing still reports the new selection.
  if (!result.changed && !result.reload) {
    emit SelectionChanged(SelectedComet());
    return;
  }
  AfterEdit(result, cell, false);
}
