/*
 * The main window. It lays out the image tree, the field of view, the review panel and the comet
 * inspector in two splitters. It builds the menus and two tool-bar rows, whose actions are
 * registered by object name in commands_, and then reads the settings and the command line.
 * Selecting a tree node drives loading: an image node loads the image and its data set into the
 * shared workspace and binds them to the edits and the review, while the root builds the folder
 * summary. Scoring goes through the runner. SetScoringBusy shuts off what touches the workspace
 * until ScoringFinished restores it and reloads the selection.
 */
#include "MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include "AboutForm.h"
#include "AppPaths.h"
#include "CometInspection.h"
#include "CometInspector.h"
#include "CometMetrics.h"
#include "DesktopLooks.h"
#include "DisplayColouring.h"
#include "DocumentOpenings.h"
#include "Documents.h"
#include "EventLog.h"
#include "ExportCommands.h"
#include "FieldImageLoader.h"
#include "FieldOfViewView.h"
#include "FileVersion.h"
#include "FilterPanel.h"
#include "FolderScoring.h"
#include "HiddenShortcut.h"
#include "ImageBrowser.h"
#include "ImagePaths.h"
#include "MessageBox.h"
#include "PaneSizes.h"
#include "PreferencesForm.h"
#include "ProgressPanelWidget.h"
#include "RecentFolders.h"
#include "RecentFoldersMenu.h"
#include "ReviewPanel.h"
#include "ReviewTexts.h"
#include "ScopedTrace.h"
#include "ScoringRunner.h"
#include "ShellExecute.h"
#include "SystemInfo.h"
#include "ToolkitWrappers.h"

namespace {

// Prefix of the handler names that this window writes to the log and to its traces.
const std::string kForm = "TMainApplicationForm::";
// The single hue used while no preferences form exists to supply one.
constexpr std::uint32_t kWhite = 0xFFFFFF;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// "Processed "name" in 2.3 seconds."
std::string ProcessedText(const std::string& name, double seconds) {
  // %.1f rounds to one decimal place, so 2.34 seconds gives " in 2.3 seconds.".
  char tail[64];
  std::snprintf(tail, sizeof tail, " in %.1f seconds.", seconds);
  return "Processed \"" + name + "\"" + tail;
}

bool IsFolder(const std::string& path) {
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// The commands that stay usable while scoring runs: they touch no data.
bool StaysEnabledWhileScoring(const std::string& name) {
  // Matched by object name, so the help commands stay on in both the menu and the tool bar while
  // every other registered command is shut off.
  for (const char* keep : {"OverviewMenuItem", "ReleaseNotesMenuItem", "AboutMenuItem",
                           "HelpButton", "ReleaseNotesButton", "AboutButton"})
    if (name == keep) return true;
  return false;
}

}  // namespace

// The order matters. The layout makes fieldOfView_, tree_ and review_, which the commands connect
// to. FormCreate comes last because it fills those widgets from the settings and the arguments.
TMainApplicationForm::TMainApplicationForm(const std::vector<std::string>& arguments,
                                           QWidget* parent)
    : QMainWindow(parent), chooser_(DialogPathChooser()) {
  LogMessage("entering " + kForm + "TMainApplicationForm()...");
  SetApplicationTitle("Quorel Strandex " + GetFileVersionString(ExecutablePath()));
  BuildLayout();
  BuildCommands();
  ConnectPassingHints();
  LogMessage("exiting  " + kForm + "TMainApplicationForm()...");
  FormCreate(arguments);
}

TMainApplicationForm::~TMainApplicationForm() {
  // A running score is waited for before the workspace member it works on is destroyed with the
  // window.
  WaitForScoring();
  exports_->Openings()->Wait();  // exported files still to open get opened
  LogMessage("entering " + kForm + "FormDestroy()...");
  settings_.reset();
  LogMessage("exiting  " + kForm + "FormDestroy()...");
}

// Builds the widgets and their wiring. The settings and the preferences do not exist yet, so the
// handlers installed here check settings_ and preferences_ before using them.
void TMainApplicationForm::BuildLayout() {
  auto* central = new QWidget(this);
  // The tree beside the rest, the field of view above the review area: both
  // splitters' sizes are kept in the settings.
  auto* splitter = new QSplitter(Qt::Horizontal, central);
  splitter->setObjectName("TreeSplitter");
  tree_ = new ImageBrowser(splitter);

  auto* right = new QSplitter(Qt::Vertical, splitter);
  right->setObjectName("ReviewSplitter");
  // Neither the field of view nor the review area can be dragged down to nothing.
  right->setChildrenCollapsible(false);
  fieldOfView_ = new FieldOfViewView(workspace_, right);
  auto* review = new QWidget(right);
  review->setObjectName("ReviewArea");
  // The desktop's own window colour (light grey in a light theme), so the
  // texts stay readable under a dark one.
  review->setAutoFillBackground(true);
  // The review panel must exist before its inspector is taken for the outer splitter below.
  BuildReviewArea(review);
  right->addWidget(fieldOfView_);
  right->addWidget(review);
  right->setStretchFactor(0, 1);
  right->setStretchFactor(1, 1);
  // The comet inspector at the right, as high as the window.
  CometInspector* inspector = review_->Inspector();
  splitter->addWidget(tree_);
  splitter->addWidget(right);
  splitter->addWidget(inspector);
  // Extra width goes only to the middle pane. The tree and the inspector keep their widths, and
  // the middle pane cannot be collapsed.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setStretchFactor(2, 0);
  splitter->setCollapsible(1, false);

  auto* layout = new QHBoxLayout(central);
  layout->addWidget(splitter);
  setCentralWidget(central);
  // Each drag of a divider writes that splitter's sizes under its object name, which is the key
  // RestorePaneSizes reads back.
  for (QSplitter* panes : {splitter, right})
    connect(panes, &QSplitter::splitterMoved, this, [this, panes] { StorePaneSizes(panes); });

  // A child of the central widget that resizeEvent centres in it. The filter panel instead belongs
  // to the window.
  progressPanel_ = new ProgressPanelWidget(central);
  filterPanel_ = new FilterPanel(this);  // over the image area, placed by its button

  statusBar()->showMessage("Software initialized and ready for use...");
  // The default size and position. FormCreate then restores the stored geometry over it when a
  // screen still holds it.
  PlaceOnScreen(this, QSize(942, 853));
  setAcceptDrops(true);

  runner_ = new ScoringRunner(this);
  // Each slider move recolours the picture and stores the position.
  connect(fieldOfView_, &FieldOfViewView::CutoffChanged, this,
          [this](int p) { ThresholdBarChange(p); });
  // Manual scoring on the field of view.
  fieldOfView_->SetLineColourSource(
      [this] { return preferences_ != nullptr ? preferences_->LineColour() : 0x00FFFFu; });
  connect(fieldOfView_, &FieldOfViewView::ManualCometAdded, this,
          [this](bool added) { ManualCometAdded(added); });
  // Where the pointer is, beside the status text (never in the log).
  auto* pointer = new QLabel(this);
  pointer->setObjectName("PointerLabel");
  statusBar()->addPermanentWidget(pointer);
  // The pointer label gets its text directly, bypassing ShowStatusText, so pointer positions are
  // never logged or kept as status text.
  connect(fieldOfView_, &FieldOfViewView::PointerText, pointer, &QLabel::setText);
  connect(fieldOfView_, &FieldOfViewView::StatusText, this,
          [this](const std::string& text) { ShowStatusText(text); });
  // A new selection loads what the node names, and a click on the node already selected loads it
  // again. Both go through DirTreeViewChange.
  connect(tree_, &ImageBrowser::SelectionChanged, this,
          [this] { DirTreeViewChange(Sender::kTree); });
  connect(tree_, &ImageBrowser::SelectedNodeClicked, this, [this] { DirTreeViewClick(); });
  connect(progressPanel_, &ProgressPanelWidget::CancelClicked, runner_, &ScoringRunner::Cancel);
  // Per-image text only for folder runs. A single-image run keeps the text it got from Begin.
  connect(runner_, &ScoringRunner::ImageStarted, this, [this](const QString& image) {
    if (!run_.folder) return;
    progressPanel_->Features()->setValue(0);
    progressPanel_->SetText(" processing " + FileNameOf(image.toStdString()) + "...");
  });
  connect(runner_, &ScoringRunner::FeatureProgress, this, [this](int done, int total) {
    // The maximum is at least 1, so a total of 0 shows an empty bar instead of the busy animation
    // Qt shows for a 0 to 0 range.
    progressPanel_->Features()->setRange(0, std::max(total, 1));
    progressPanel_->Features()->setValue(done);
  });
  connect(runner_, &ScoringRunner::ImageFinished, this,
          [this](int done, int) { progressPanel_->Images()->setValue(done); });
  connect(runner_, &ScoringRunner::Finished, this, [this] { ScoringFinished(); });
}

// A passing hint replaces the status text and is logged. The empty hint that ends it restores
// statusText_, the last text kept by ShowStatusText or by a load.
void TMainApplicationForm::ConnectPassingHints() {
  connect(fieldOfView_, &FieldOfViewView::HintText, this, [this](const std::string& hint) {
    if (!hint.empty()) LogMessage(hint);
    statusBar()->showMessage(Q(hint.empty() ? statusText_ : hint));
  });
}

// Gives the review panel its callbacks. Each one works before the settings and preferences exist.
void TMainApplicationForm::BuildReviewArea(QWidget* review) {
  auto* column = new QVBoxLayout(review);
  review_ = new ReviewPanel(workspace_, edits_, review);
  column->addWidget(review_);
  // Nothing is written until FormCreate has made settings_.
  review_->storeSetting = [this](const char* key, int value) {
    if (settings_) settings_->WriteInteger("main", key, value);
  };
  // nullopt while no preferences form exists to give a bucket count.
  review_->bucketCountText = [this]() -> std::optional<std::string> {
    if (preferences_ == nullptr) return std::nullopt;
    return preferences_->BucketCountText().toStdString();
  };
  // File labels are shown until preferences exist to say otherwise.
  review_->showFileLabels = [this] {
    return preferences_ == nullptr || preferences_->ShowFileLabels();
  };
  connect(review_, &ReviewPanel::CometClicked, this,
          [this](const EditResult& result) { CometClicked(result); });
  connect(review_, &ReviewPanel::SelectionChanged, this,
          [this](std::optional<std::uint32_t> record) { CometSelected(record); });
}

// No settings yet means nothing stored. Otherwise the sizes are written in the main section as the
// text PaneSizesText makes.
void TMainApplicationForm::StorePaneSizes(QSplitter* panes) {
  if (!settings_) return;
  std::vector<int> sizes;
  for (int size : panes->sizes()) sizes.push_back(size);
  settings_->WriteString("main", panes->objectName().toStdString(), PaneSizesText(sizes));
}

// ParsePaneSizes is given the splitter's pane count. A stored text it rejects leaves that splitter
// to its first-start sizes. Clearing panesPlaced_ lets the next show apply the new sizes.
void TMainApplicationForm::RestorePaneSizes() {
  storedPanes_.clear();
  for (auto* panes : findChildren<QSplitter*>()) {
    const std::string key = panes->objectName().toStdString();
    if (key.empty()) continue;
    if (const std::optional<std::vector<int>> sizes = ParsePaneSizes(
            settings_->ReadString("main", key, ""), static_cast<std::size_t>(panes->count())))
      storedPanes_[key] = *sizes;
  }
  panesPlaced_ = false;
}

// At the first show, once the splitters have their sizes: the stored
// panes in their stored proportions; on a first start the tree and the
// inspector as wide as they need, the middle the rest, and the review area
// room for two rows of typical comets on a laptop's screen, three on a
// larger one, the field of view the rest.
void TMainApplicationForm::PlacePanes() {
  // Runs once, so later shows keep whatever the user dragged.
  if (panesPlaced_) return;
  panesPlaced_ = true;
  // The layout is activated first, so the splitters report their real sizes before the proportions
  // are taken from them.
  centralWidget()->layout()->activate();
  auto place = [this](QSplitter* panes, const std::function<QList<int>(int total)>& first) {
    int total = 0;
    for (int size : panes->sizes()) total += size;
    // A splitter not laid out yet, with a total of 0, is left alone.
    if (total <= 0) return;
    const auto stored = storedPanes_.find(panes->objectName().toStdString());
    if (stored == storedPanes_.end()) {
      panes->setSizes(first(total));
      return;
    }
    // The sum is a double so the division keeps fractions. Stored sizes 200 and 600 with a present
    // total of 1000 give a sum of 800 and new sizes 250 and 750.
    double sum = 0;
    for (int size : stored->second) sum += size;
    QList<int> sizes;
    for (int size : stored->second) sizes << static_cast<int>(std::lround(size * total / sum));
    panes->setSizes(sizes);
  };
  place(findChild<QSplitter*>("TreeSplitter"), [this](int total) -> QList<int> {
    // The tree gets at least 220 pixels, or its minimum width when that is larger.
    const int tree = std::max(tree_->minimumWidth(), 220);
    const int inspector = review_->Inspector()->sizeHint().width();
    // When the window is too narrow for both fixed panes, the sizes stay as they are.
    if (total <= tree + inspector) return findChild<QSplitter*>("TreeSplitter")->sizes();
    return {tree, total - tree - inspector, inspector};
  });
  auto* right = findChild<QSplitter*>("ReviewSplitter");
  place(right, [this, right](int total) -> QList<int> {
    // Measured with the review area laid out at its present height.
    QWidget* review = right->widget(1);
    review->layout()->activate();
    review_->layout()->activate();
    // The height of everything in the review area that does not grow with the grid's rows.
    const int fixedPart = review->height() - review_->Grid()->viewport()->height();
    const int rowHeight = kTypicalGridRow + 2 * review_->Grid()->TextHeight();
    // FirstReviewRows picks the row count from the total height. The field of view takes whatever
    // the review area leaves.
    const int height = FirstReviewHeight(total, fixedPart, rowHeight, FirstReviewRows(total));
    return {total - height, height};
  });
}

void TMainApplicationForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // PlacePanes guards itself, so every show may call it.
  PlacePanes();
}

// The comet selected in the grid, outlined in its field of view: for a
// folder's summary its own image is shown first.
void TMainApplicationForm::CometSelected(std::optional<std::uint32_t> record) {
  const WellRecord& well = workspace_.DataSet();
  // No selection, no comets, or an index past the held comets: the frame is removed.
  if (!record || well.Comets == nullptr || *record >= HeldComets(well)) {
    fieldOfView_->ShowCometBox(std::nullopt);
    return;
  }
  // Copied out, because loading another image below may change the workspace's data set.
  const CometRecord comet = well.Comets[*record];
  // Turned as it was scored, against the picture as it is shown.
  int turned = well.Rotation - workspace_.Rotation();
  if (review_->Place().isFolder) {
    const std::optional<CometFiles> files = LocateCometFiles(review_->Place(), comet);
    if (!files) {
      fieldOfView_->ShowCometBox(std::nullopt);
      return;
    }
    // cometImageOnView_ saves a reload when successive comets come from the image already shown. A
    // failed load removes the frame.
    if (files->sourceImage != cometImageOnView_ &&
        !LoadImageIntoWorkspace(files->sourceImage, true)) {
      fieldOfView_->ShowCometBox(std::nullopt);
      return;
    }
    // In a folder summary the rotation comes from the comet's own data set file instead of the
    // workspace.
    turned = StoredRotationOf(files->dataSetPath);
  }
  const BitmapImageClass* image = workspace_.Image();
  // ((turned % 360) + 360) % 360 maps negative turns into 0 to 359. For example, -90 gives -90,
  // then 270, then 270.
  const std::optional<PictureBox> box =
      image == nullptr ? std::nullopt
                       : CometBoxInImage(comet, ((turned % 360) + 360) % 360,
                                         image->Bitmap.bmWidth, image->Bitmap.bmHeight);
  fieldOfView_->ShowCometBox(box ? std::optional<QRect>(QRect(box->left, box->top, box->width,
                                                              box->height))
                                 : std::nullopt);
}

// Every command is registered in commands_ by object name. Command() looks names up there, and
// SetScoringBusy walks the whole map.
QAction* TMainApplicationForm::AddCommand(const std::string& name, const QString& caption,
                                          const QKeySequence& keys, bool shown, QMenu* menu) {
  auto* action = new QAction(caption, this);
  action->setObjectName(Q(name));
  action->setShortcut(keys);
  action->setVisible(shown);
  menu->addAction(action);
  addAction(action);  // the window's keys (a hidden item's are kept by KeepShortcutWhileHidden)
  commands_[name] = action;
  return action;
}

// Adds the action to whichever tool bar buttonBar_ names at that moment, so BuildCommands points
// buttonBar_ at each row in turn.
QAction* TMainApplicationForm::AddButton(const std::string& name, const QString& caption,
                                         const QString& hint, bool toggle, bool shown) {
  auto* action = new QAction(caption, this);
  action->setObjectName(Q(name));
  action->setStatusTip(hint);
  action->setToolTip(hint);
  action->setCheckable(toggle);
  action->setVisible(shown);
  buttonBar_->addAction(action);
  commands_[name] = action;
  return action;
}

void TMainApplicationForm::BuildCommands() {
  QMenu* file = menuBar()->addMenu("File");
  QMenu* edit = menuBar()->addMenu("Edit");
  QMenu* analyze = menuBar()->addMenu("Analyze");
  QMenu* view = menuBar()->addMenu("View");
  QMenu* settings = menuBar()->addMenu("Settings");
  // The Settings and Debug menus are hidden, but their actions exist and stay registered in
  // commands_.
  settings->menuAction()->setVisible(false);
  QMenu* debug = menuBar()->addMenu("Debug");
  debug->menuAction()->setVisible(false);
  QMenu* help = menuBar()->addMenu("Help");

  AddCommand("OpenFileMenuItem", "Open File", QKeySequence("Ctrl+O"), true, file);
  AddCommand("OpenFolderMenuItem", "Open Folder", QKeySequence("Ctrl+Alt+O"), true, file);
  AddCommand("SaveAsSpreadsheetMenuItem", "Save as Spreadsheet", QKeySequence("Ctrl+S"), true,
             file);
  AddCommand("SaveBMP", "Export BMP", QKeySequence("Ctrl+E"), false, file);
  file->addSeparator();
  recentFolders_ = new RecentFoldersMenu(this);
  file->addMenu(recentFolders_);
  connect(recentFolders_, &RecentFoldersMenu::FolderChosen, this,
          [this](const QByteArray& folder) { OpenRecentFolder(folder.toStdString()); });
  file->addSeparator();
  connect(AddCommand("QuitMenuItem", "Quit", QKeySequence("Ctrl+Q"), true, file),
          &QAction::triggered, this, &QWidget::close);
  // Nothing to undo or redo before the first edit.
  AddCommand("UndoMenuItem", "Undo", {}, true, edit)->setEnabled(false);
  // Nothing to undo or redo before the first edit, so both start disabled. UpdateUndoCommands
  // turns them on later.
  AddCommand("RedoMenuItem", "Redo", {}, true, edit)->setEnabled(false);
  // Left passes 90 and right passes 270 to the same handler. Only these quarter turns cancel a
  // rectangle being drawn.
  connect(AddCommand("Rotate90Left", "Rotate 90° Left", {}, true, edit), &QAction::triggered, this,
          [this] { RotateClick(90); });
  connect(AddCommand("Rotate90Right", "Rotate 90° Right", {}, true, edit), &QAction::triggered,
          this, [this] { RotateClick(270); });
  connect(AddCommand("Rotate180", "Rotate 180°", {}, true, edit), &QAction::triggered, this,
          [this] { Rotate180Click(); });
  AddCommand("DeleteThisDataMenuItem", "Delete This Data", {}, true, edit);
  connect(AddCommand("PreferencesMenuItem", "Preferences", QKeySequence("Ctrl+P"), true, edit),
          &QAction::triggered, this, [this] { PreferencesMenuItemClick(); });
  AddCommand("ScoreUsingCutoffMenuItem", "Score Image using Cutoff", {}, true, analyze);
  AddCommand("ScoreUsingAutoSegmentationMenuItem", "Score using Auto-Segmentation", {}, false,
             analyze);
  AddCommand("ScoreFolderUsingCutoffMenuItem", "Score Folder using Cutoff", {}, true, analyze);
  AddCommand("ScoreFolderUsingAutoSegmentationMenuItem", "Score Folder using Auto-Segmentation", {},
             false, analyze);
  QAction* singleHue = AddCommand("SingleHueMenuItem", "Single Hue", {}, true, view);
  QAction* fullSpectrum = AddCommand("FullSpectrumMenuItem", "Full Spectrum", {}, true, view);
  // The group makes the two menu modes exclusive. The matching tool-bar buttons are kept in step
  // by the click handlers, not by the group.
  auto* modes = new QActionGroup(this);
  for (QAction* a : {singleHue, fullSpectrum}) {
    a->setCheckable(true);
    modes->addAction(a);
  }
  connect(singleHue, &QAction::triggered, this, [this] { SingleHueMenuItemClick(); });
  connect(fullSpectrum, &QAction::triggered, this, [this] { FullSpectrumMenuItemClick(); });
  AddCommand("CalibrationMenuItem", "Calibration", {}, false, settings);
  QMenu* units = settings->addMenu("Units");
  AddCommand("MicronsMenuItem", "Microns", {}, false, units);
  QAction* pixels = AddCommand("PixelsMenuItem", "Pixels", {}, false, units);
  pixels->setCheckable(true);
  pixels->setChecked(true);
  AddCommand("LineColorMenuItem", "Line Color", {}, false, settings);
  AddCommand("Blur3x3MenuItem", "Blur3x3", {}, false, debug);
  AddCommand("BuildCompositeMenuItem", "Build Composite", {}, false, debug);
  // Hidden, so its own Escape shortcut would not fire. A separate QShortcut below triggers the
  // same handler.
  AddCommand("CancelRectangleMenuItem", "Cancel Rectangle", QKeySequence(Qt::Key_Escape), false,
             debug);
  AddCommand("TestMenuItem", "TEST", QKeySequence("Ctrl+T"), false, debug);
  connect(AddCommand("OverviewMenuItem", "Overview", QKeySequence(Qt::Key_F1), true, help),
          &QAction::triggered, this, [this] { OverviewMenuItemClick(); });
  connect(AddCommand("ReleaseNotesMenuItem", "Release Notes", {}, true, help), &QAction::triggered,
          this, [this] { ReleaseNotesMenuItemClick(); });
  connect(AddCommand("AboutMenuItem", "About...", {}, true, help), &QAction::triggered, this,
          [this] { AboutMenuItemClick(); });

  // Two rows of buttons, so that every one of them, with its caption, fits
  // a laptop's screen: opening, editing and scoring; then viewing and help.
  auto* bar = addToolBar("Tools");
  bar->setObjectName("ToolBar");
  buttonBar_ = bar;
  AddButton("OpenFileButton", "Open File", "Click here to open a single field-of-view image...",
            false, true);
  AddButton("OpenFolderButton", "Open Folder",
            "Click here to open a folder of field-of-view images...", false, true);
  AddButton("SaveAsSpreadsheetButton", "Save as Spreadsheet",
            "Click here to save the current data collection to spreadsheet format...", false, true);
  AddButton("UndoButton", "Undo", "Click here to undo the most recent operation...", false, true)
      ->setEnabled(false);
  AddButton("RedoButton", "Redo", "Click here to redo the most recent operation...", false, true)
      ->setEnabled(false);
  AddButton("DeleteThisDataButton", "Delete This Data", "", false, false);
  QAction* rectangle = AddButton(
      "ManualScoringButton", "Rectangle",
      "Click here to enable rectangle selection method for manual scoring...", true, true);
  QAction* oneClick = AddButton("ThresholdScoringButton", "One Click",
                                "Click here to enable one-click manual scoring...", true, true);
  connect(rectangle, &QAction::triggered, this, [this] { ManualScoringButtonClick(true); });
  connect(oneClick, &QAction::triggered, this, [this] { ThresholdScoringButtonClick(true); });
  // Escape drops the rectangle although its menu item is hidden (a hidden
  // item's shortcut does not fire).
  connect(Command("CancelRectangleMenuItem"), &QAction::triggered, this,
          [this] { CancelRectangleMenuItemClick(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          [this] { CancelRectangleMenuItemClick(); });
  AddButton("ScoreUsingCutoffButton", "Score",
            "Click here to score field of view images using the current cutoff setting...", false,
            true);
  AddButton("ScoreUsingAutoSegmentationButton", "Auto Score",
            "Click here to automatically score field-of-view images using auto-segmentation "
            "techniques...",
            false, false);
  // The second row. From here buttonBar_ names the view bar, so AddButton fills this row.
  addToolBarBreak();
  auto* viewBar = addToolBar("View");
  viewBar->setObjectName("ViewToolBar");
  buttonBar_ = viewBar;
  QAction* hueButton =
      AddButton("SingleHueButton", "Single Hue",
                "Click here to view field-of-view images in single hue mode...", true, true);
  QAction* spectrumButton =
      AddButton("FullSpectrumButton", "Full Spectrum",
                "Click here to view field-of-view images in full spectrum mode...", true, true);
  connect(hueButton, &QAction::triggered, this, [this] { SingleHueMenuItemClick(); });
  connect(spectrumButton, &QAction::triggered, this, [this] { FullSpectrumMenuItemClick(); });
  AddButton("FilterButton", "Filter", "Click here to filter data based on individual image size...",
            true, true);
  AddButton("PreferencesButton", "Preferences",
            "Click here to adjust program preferences, including number of histogram bins, line "
            "color, and "
            "viewing hue...",
            false, true);
  AddButton("HelpButton", "Help", "Click here to access technical support resources...", false,
            true);
  AddButton("ReleaseNotesButton", "Release Notes", "", false, true);
  AddButton("AboutButton", "About", "", false, true);

  // Connects a named command's triggered signal. A menu item and its button share one handler this
  // way.
  auto run = [this](const char* name, auto handler) {
    connect(Command(name), &QAction::triggered, this, handler);
  };
  run("OpenFileMenuItem", [this] { OpenFileMenuItemClick(Sender::kCommand); });
  run("OpenFileButton", [this] { OpenFileMenuItemClick(Sender::kCommand); });
  run("OpenFolderMenuItem", [this] { OpenFolderMenuItemClick(Sender::kCommand); });
  run("OpenFolderButton", [this] { OpenFolderMenuItemClick(Sender::kCommand); });
  run("ScoreUsingCutoffMenuItem", [this] { ScoreUsingCutoffMenuItemClick(Sender::kCommand); });
  run("ScoreUsingCutoffButton", [this] { ScoreUsingCutoffMenuItemClick(Sender::kCommand); });
  run("ScoreFolderUsingCutoffMenuItem", [this] { ScoreFolderUsingCutoffMenuItemClick(); });
  run("ScoreUsingAutoSegmentationButton",
      [this] { ScoreUsingCutoffMenuItemClick(Sender::kAutoSegmentation); });
  run("PreferencesButton", [this] { PreferencesMenuItemClick(); });
  run("HelpButton", [this] { OverviewMenuItemClick(); });
  run("ReleaseNotesButton", [this] { ReleaseNotesMenuItemClick(); });
  run("AboutButton", [this] { AboutMenuItemClick(); });

  // Export and debugging commands.
  exports_ = new ExportCommands({this, &workspace_, fieldOfView_, tree_, &chooser_, &fileName_,
                                 [this] { return preferences_; }, [this] { return Scoring(); }});
  run("SaveAsSpreadsheetMenuItem", [this] { exports_->SaveAsSpreadsheetMenuItemClick(); });
  run("SaveAsSpreadsheetButton", [this] { exports_->SaveAsSpreadsheetMenuItemClick(); });
  run("SaveBMP", [this] { exports_->SaveBMPClick(); });
  run("Blur3x3MenuItem", [this] { exports_->Blur3x3MenuItemClick(); });
  run("BuildCompositeMenuItem", [this] { exports_->BuildCompositeMenuItemClick(); });
  run("TestMenuItem", [this] { exports_->TestMenuItemClick(); });
  // These stay out of the menu, but KeepShortcutWhileHidden keeps their keys working.
  for (const char* hidden : {"SaveBMP", "TestMenuItem"})
    KeepShortcutWhileHidden(Command(hidden), this);
  BuildEditCommands();

  ApplyMenuMnemonics(menuBar());
  DecorateToolBar(bar);
  DecorateToolBar(viewBar);
}

// The settings come first because everything below reads them. The mode, slider, lists, panes,
// filter texts and scoring method are restored before the command line may open an image that uses
// them.
void TMainApplicationForm::FormCreate(const std::vector<std::string>& arguments) {
  LogMessage("entering " + kForm + "FormCreate()...");
  // A wait cursor for the whole start. It is popped at the end, and the About dialog may show
  // under it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  settings_ = std::make_unique<IniFile>(SettingsFilePath());
  // Where the window was when it last closed, if a screen still holds it.
  RestoreGeometry(this, settings_->ReadString("main", "MainWindowGeometry", ""));
  // The About dialog greets a start while its "Show at start" box is on;
  // STRANDEX_NO_ABOUT=1 leaves it out for scripted use and tests.
  if (const char* skip = std::getenv("STRANDEX_NO_ABOUT");
      (skip == nullptr || *skip == '\0' || *skip == '0') && TAboutForm::ShowsAtStart(*settings_))
    AboutMenuItemClick();
  tree_->RemoveAll();
  // Seeds std::rand with the start time, so its sequence differs from one start to the next.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  ShowStatusText("synchronizing GUI with environment...");
  setWindowTitle(Q(GetApplicationTitle()));
  ShowStatusText("reading INI file parameters...");
  recentFolders_->SetFolders(ReadRecentFolders(*settings_));

  // The mode is set on both menu items and both buttons. No click handler runs, so nothing is
  // written back or recoloured here.
  const bool full = settings_->ReadInteger("main", "FullSpectrumButton", 0) != 0;
  Command("FullSpectrumMenuItem")->setChecked(full);
  Command("SingleHueMenuItem")->setChecked(!full);
  Command("SingleHueButton")->setChecked(!full);
  Command("FullSpectrumButton")->setChecked(full);
  const int stored = settings_->ReadInteger("main", "ThresholdBar", ThresholdBar()->value());
  // Clamping makes a stored 300 give 255 and a stored -5 give 0.
  ThresholdBar()->setValue(std::clamp(stored, 0, 255));  // a change runs the slider's handler
  // The review lists and the filter fields; restoring runs no handler.
  for (const char* name : {"MetricComboBox", "SortComboBox", "ImageModeComboBox"}) {
    auto* box = findChild<QComboBox*>(name);
    const QSignalBlocker quiet(box);
    const int index = settings_->ReadInteger("main", name, box->currentIndex());
    // An index the box does not have keeps the box's present choice. An index of -1, meaning
    // nothing chosen, is accepted.
    box->setCurrentIndex(index >= -1 && index < box->count() ? index : box->currentIndex());
  }
  {
    auto* size = findChild<QSlider*>("ThumbnailSizeSlider");
    const QSignalBlocker quiet(size);
    size->setValue(settings_->ReadInteger("main", "ThumbnailSizeSlider", size->value()));
  }
  // Only reads the stored sizes. PlacePanes applies them at the first show.
  RestorePaneSizes();
  filterPanel_->SetTexts(ReadSizeFilterTexts(*settings_));
  // 1 means one-click mode and any other value means rectangle mode. False stops the value just
  // read from being written back.
  if (settings_->ReadInteger("main", "ManualScoringButton", 0) == 1)
    ThresholdScoringButtonClick(false);
  else
    ManualScoringButtonClick(false);

  ShowStatusText("querying command line arguments...");
  ApplyCommandLine(arguments);
  ShowStatusText("");
  tree_->expandAll();
  // The empty hint shows only when the command line listed nothing in the tree.
  fieldOfView_->ShowEmptyHint(!tree_->HasNodes());
  QApplication::restoreOverrideCursor();
  LogMessage("exiting  " + kForm + "FormCreate()...");
}

// Taken by value because "--open" is erased from the front.
void TMainApplicationForm::ApplyCommandLine(std::vector<std::string> arguments) {
  if (arguments.empty()) return;
  // "--open" (the desktop's "Open With"): one folder is opened as Open
  // Folder opens it, one image as Open File does, with or without a
  // trailing '/'; several files are listed as without it.
  if (arguments[0] == "--open") {
    arguments.erase(arguments.begin());
    if (arguments.size() == 1 && IsFolder(arguments[0])) {
      OpenFolder(arguments[0]);
      return;
    }
    if (arguments.size() == 1 && FileExists(arguments[0])) {
      OpenFile(arguments[0]);
      return;
    }
    // "--open" with nothing after it opens nothing.
    if (arguments.empty()) return;
  }
  // The folder part of the first argument, up to and including its last '/'.
  const std::string parent = FolderOf(arguments[0]);
  // An empty folder part becomes "./", "/" stays as it is, and any other gets a trailing '/'. The
  // tree's root therefore ends in '/', and root plus file name forms a path.
  const std::string folder = parent.empty() ? "./" : parent == "/" ? parent : parent + "/";
  if (arguments.size() == 1) {
    // One argument: its folder is listed, nothing is loaded.
    folderName_ = folder;
    // Without the command sender no dialog opens and the root is not selected, so the folder is
    // only listed.
    OpenFolderMenuItemClick(Sender::kOther);
    return;
  }
  std::vector<std::string> names;
  // Several arguments: only those that exist are listed, all under the first argument's folder,
  // and none is selected.
  for (const std::string& argument : arguments)
    if (FileExists(argument)) names.push_back(FileNameOf(argument));
  tree_->ShowFolder(folder, names);
}

// From a command, the dialog picks the file and ShowFileAlone lists it. The tree's change handler
// then calls back here with another sender, which skips the dialog and loads through
// LoadSelectedImage.
void TMainApplicationForm::OpenFileMenuItemClick(Sender sender) {
  ScopedTrace trace(kForm + "OpenFileMenuItemClick");
  if (sender == Sender::kCommand) {
    std::optional<std::string> chosen;
    {
      ScopedTrace dialog("TOpenDialog::Execute");
      chosen = chooser_.file(this, tree_->Folder());
      if (chosen) fileName_ = *chosen;
      dialog.SetResult(fileName_);
    }
    if (!chosen) {
      trace.SetResult("ABORTED");
      return;
    }
    // A chosen name that does not exist falls through to LoadSelectedImage, whose failed load
    // detaches the edits and clears the review.
    if (FileExists(fileName_)) {
      ShowFileAlone(fileName_);
      return;
    }
  }
  LoadSelectedImage();
}

// The tree shows the file alone; selecting it loads the image and its data
// set through the tree's change handler.
void TMainApplicationForm::ShowFileAlone(const std::string& path) {
  // The hint goes before the tree changes, so the display no longer asks for a folder.
  fieldOfView_->ShowEmptyHint(false);
  tree_->ShowFolder(FolderOf(path) + "/", {FileNameOf(path)});
  // Runs after the tree's signal blocker has ended, so the selection change reaches
  // DirTreeViewChange.
  tree_->SelectImage(0);
}

// The image named by the file dialog's current name and its data set.
void TMainApplicationForm::LoadSelectedImage() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (LoadImageIntoWorkspace(fileName_)) {
    // The data set is read after the image. BindDataSet attaches the workspace's data set whether
    // or not the read succeeded, and the review is filled or cleared to match.
    const bool read = workspace_.LoadDataSet();
    BindDataSet(false);
    if (read)
      FillWellGUI(workspace_.DataSetPath());
    else
      ClearReviewPictures();
    // Why the data set was not taken, or that it was put back first.
    if (!workspace_.Message().empty()) ShowStatusText(workspace_.Message());
  } else {
    // A failed load: the edits are detached, Undo and Redo are updated, and the review shows only
    // its background.
    edits_.Detach();
    UpdateUndoCommands();
    ClearReviewPictures();
  }
  QApplication::restoreOverrideCursor();
}

void TMainApplicationForm::OpenFile(const std::string& path) {
  ScopedTrace trace(kForm + "OpenFileMenuItemClick", path);
  // Kept as the dialog's current name, which a later reload by LoadSelectedImage reads.
  fileName_ = path;
  ShowFileAlone(path);
}

void TMainApplicationForm::OpenFolderMenuItemClick(Sender sender) {
  ScopedTrace trace(kForm + "OpenFolderMenuItemClick", folderName_);
  if (sender == Sender::kCommand) {
    std::optional<std::string> chosen;
    {
      ScopedTrace dialog("TOpenDialog::Execute", folderName_);
      chosen = chooser_.folder(this, tree_->Folder());
      // The chosen folder is normalised by AsFolder before it is stored and listed.
      if (chosen) folderName_ = AsFolder(*chosen);
      dialog.SetResult(folderName_);
    }
    if (!chosen) {
      trace.SetResult("ABORTED");
      return;
    }
  }
  // From the dialog, the root is selected so the summary is built. From elsewhere the folder is
  // only listed.
  ListFolder(folderName_, sender == Sender::kCommand);
}

void TMainApplicationForm::OpenFolder(const std::string& folder) {
  ScopedTrace trace(kForm + "OpenFolderMenuItemClick", folder);
  folderName_ = AsFolder(folder);
  ListFolder(folderName_, true);
}

// Lists the folder's images in the tree; selecting the root builds the
// folder summary. A folder that does not exist changes nothing.
void TMainApplicationForm::ListFolder(const std::string& folder, bool selectRoot) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (IsFolder(folder)) {
    std::vector<std::string> names;
    // The tree holds bare file names. The root supplies the folder part.
    for (const std::string& image : ListFolderImages(folder)) names.push_back(FileNameOf(image));
    fieldOfView_->ShowEmptyHint(false);
    tree_->ShowFolder(folder, names);
    // A folder is remembered in the settings and the recent menu only once it is known to exist.
    if (settings_) recentFolders_->SetFolders(RememberRecentFolder(*settings_, folder));
    // Shown while selecting the root builds the summary, which advances this panel's image bar. It
    // is hidden right after.
    progressPanel_->Begin("opening folder \"" + folder + "\"...", tree_->ImageCount(), false);
    if (selectRoot) tree_->SelectRoot();
    progressPanel_->hide();
    // Entries named like images that are none (a link to a file that is
    // gone) are named, before what the summary has to say.
    std::string skipped;
    for (const SkippedEntry& entry : SkippedFolderEntries(folder))
      skipped += (skipped.empty() ? "" : "; ") + SkippedEntryText(entry);
    if (!skipped.empty()) {
      // The summary's own message is appended after the skipped names, because one ShowStatusText
      // would otherwise hide the other.
      const std::string summary = selectRoot ? workspace_.Message() : std::string();
      ShowStatusText(skipped + (summary.empty() ? "" : "; " + summary));
    }
  } else {
    ShowStatusText("The folder " + folder + " does not exist.");
    // The review is refreshed for the workspace as it stands.
    DataPointsLabelClick();
    MetricComboBoxChange();
  }
  QApplication::restoreOverrideCursor();
}

// A folder of the recent list: opened again, or taken off the list when it
// is gone.
void TMainApplicationForm::OpenRecentFolder(const std::string& folder) {
  if (Scoring()) return;  // the workspace and the tree are the scorer's
  if (IsFolder(folder)) {
    OpenFolder(folder);
    return;
  }
  // A folder that has gone is taken off the settings and off the menu.
  if (settings_) recentFolders_->SetFolders(ForgetRecentFolder(*settings_, folder));
  ShowStatusText("The folder " + folder + " does not exist.");
}

void TMainApplicationForm::DirTreeViewChange(Sender sender) {
  // Ignored while the tree is empty or nothing is selected. This includes clears and the quiet
  // ShowFolder, which blocks the signal.
  if (!tree_->HasNodes() || tree_->SelectedLevel() < 0) return;
  const int level = tree_->SelectedLevel();
  ScopedTrace trace(kForm + "DirTreeViewChange",
                    tree_->SelectedText() + ", " + std::to_string(level));
  edits_.ClearUndo();  // an edit is never undone on another data set
  UpdateUndoCommands();
  if (level != 0) {
    const std::string path = tree_->SelectedImagePath();
    if (FileExists(path)) {
      fileName_ = path;
      // The sender here is never the command sender, so OpenFileMenuItemClick goes straight to
      // loading without a dialog.
      OpenFileMenuItemClick(sender);
    } else {
      // The workspace lets go of the image it held, so that nothing of
      // another image is scored or edited in this one's name.
      fileName_ = path;
      LoadSelectedImage();
      ShowStatusText("The image " + path + " does not exist any more.");
    }
  } else {
    // The folder summary: every image's comets over a black display.
    if (sender == Sender::kTree) QApplication::setOverrideCursor(Qt::WaitCursor);
    // The summary has no picture of its own. The display goes black with a hint until a comet is
    // selected.
    fieldOfView_->ShowBlack();
    fieldOfView_->ShowHint(FieldOfViewView::kFolderHint);
    // Cleared so the first comet selected in the summary loads its image, even when that image was
    // the one last shown.
    cometImageOnView_.clear();
    QProgressBar* bar = progressPanel_->Images();
    // The maximum is at least 1, so an empty folder still gives the bar a determinate range.
    bar->setRange(0, std::max(tree_->ImageCount(), 1));
    workspace_.SelectSummary(tree_->ImagePaths(),
                             [this, bar](int done, int) { progressPanel_->Advance(bar, done); });
    // The folder's place covers every image path, so edits and the review work on the whole
    // summary.
    BindDataSet(true);
    DataPointsLabelClick();
    MetricComboBoxChange();
    // Data sets left out (unreadable, foreign, shared) are named; else what
    // is on view, no longer the image shown before.
    const int images = tree_->ImageCount();
    ShowStatusText(!workspace_.Message().empty() ? workspace_.Message()
                                                 : tree_->Folder() + ": " + std::to_string(images) +
                                                       (images == 1 ? " image" : " images"));
    // The wait cursor is pushed and popped only for tree-driven changes. ListFolder pushes its own
    // around its root selection.
    if (sender == Sender::kTree) QApplication::restoreOverrideCursor();
  }
}

void TMainApplicationForm::DirTreeViewClick() {
  DirTreeViewChange(Sender::kTree);
}

bool TMainApplicationForm::LoadImageIntoWorkspace(const std::string& path, bool cometImage) {
  ScopedTrace trace(kForm + "LoadImageIntoWorkspace", path);
  ShowStatusText("Loading image data from " + path);
  // A comet image is viewed for a summary's comet, and only then is its path recorded in
  // cometImageOnView_.
  const bool ok = cometImage ? workspace_.ViewCometImage(path) : workspace_.LoadImage(path);
  cometImageOnView_ = ok && cometImage ? path : std::string();
  // The frame and the rectangle belong to the previous picture, so both are dropped before
  // recolouring.
  fieldOfView_->ShowCometBox(std::nullopt);
  if (ok) fieldOfView_->ShowEmptyHint(false);
  if (preferences_ == nullptr) LogMessage("ERROR : TPreferencesForm is undefined!!!");
  fieldOfView_->CancelRectangle();
  ApplyDisplayColors();  // black when the image could not be read
  if (!ok) {
    // "Cannot read the image …: why" as a sentence of the status bar.
    std::string why = workspace_.Message();
    // Only the first byte is raised. The cast to unsigned char keeps toupper defined for bytes
    // above 127.
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    ShowStatusText(why);
    trace.SetResult("FAILURE");
  } else if (const BitmapImageClass* image = workspace_.Image()) {
    // The load is over: what is on view, in the status bar only.
    statusText_ = FileNameOf(path) + ": " + std::to_string(image->Bitmap.bmWidth) + " x " +
                  std::to_string(image->Bitmap.bmHeight) + " pixels";
    // Shown without ShowStatusText, so it is not logged. It is still kept as statusText_, so an
    // ended hint returns to, for example, "a.png: 640 x 480 pixels".
    statusBar()->showMessage(Q(statusText_));
  }
  return ok;
}

void TMainApplicationForm::FillWellGUI(const std::string& dataSetPath) {
  ScopedTrace trace(kForm + "FillWellGUI", dataSetPath);
  DataPointsLabelClick();
  MetricComboBoxChange();
}

void TMainApplicationForm::DataPointsLabelClick() {
  review_->DataPointsLabelClick();
}

void TMainApplicationForm::MetricComboBoxChange() {
  review_->MetricComboBoxChange();
}

void TMainApplicationForm::BindDataSet(bool folder) {
  // A folder place names the root and every image path. An image place names the workspace's
  // loaded path.
  const DataSetPlace place = folder ? DataSetPlace::OfFolder(tree_->Folder(), tree_->ImagePaths())
                                    : DataSetPlace::OfImage(workspace_.ImagePath());
  edits_.Attach(workspace_.DataSet(), place);
  UpdateUndoCommands();
  review_->SetPlace(place);
}

// After a click on the grid: the comet's own image on view (folder data
// sets), Undo and Redo as the edits allow, and what went wrong.
void TMainApplicationForm::CometClicked(const EditResult& result) {
  // The image is loaded first, so a reload of the data set on view follows the comet's own image.
  if (!result.sourceImage.empty()) LoadImageIntoWorkspace(result.sourceImage, true);
  if (result.reload) ReloadDataSetOnView();
  // Undo and Redo are refreshed only when the edit changed something or a reload replaced the
  // data.
  if (result.changed || result.reload) UpdateUndoCommands();
  if (!result.message.empty()) ShowStatusText(result.message);
}

// An image without data: the review pictures show only their background.
void TMainApplicationForm::ClearReviewPictures() {
  review_->ClearPictures();
  DataPointsLabelClick();
}

void TMainApplicationForm::ScoreUsingCutoffMenuItemClick(Sender sender) {
  if (Scoring()) return;
  LogMessage("entering " + kForm + "ScoreUsingCutoffMenuItemClick()...");
  // Level 0 is the root, so the whole folder is scored. Level 1 is an image, so only that image is
  // scored.
  switch (tree_->SelectedLevel()) {
    case 0:
      ScoreFolderImages(sender, "ScoreUsingCutoffMenuItemClick");
      break;
    case 1:
      ScoreSelectedImage(sender);
      break;
    default:
      ShowStatusText("Select an image or a folder to score.");
      LogMessage("exiting  " + kForm + "ScoreUsingCutoffMenuItemClick(ABORTED)...");
  }
}

void TMainApplicationForm::ScoreFolderUsingCutoffMenuItemClick() {
  if (Scoring()) return;
  const std::string handler = "ScoreFolderUsingCutoffMenuItemClick";
  LogMessage("entering " + kForm + handler + "()...");
  if (!tree_->HasNodes()) {
    ShowStatusText("Open a folder of images to score it.");
    LogMessage("exiting  " + kForm + handler + "(ABORTED)...");
    return;
  }
  ScoreFolderImages(Sender::kCommand, handler);
}

void TMainApplicationForm::ScoreSelectedImage(Sender sender) {
  // Fields in order: not a folder run, the run's name for the status text, and the handler named
  // in the closing log line.
  run_ = {false, tree_->SelectedText(), "ScoreUsingCutoffMenuItemClick"};
  if (sender == Sender::kAutoSegmentation) {
    // Auto-segmentation of a single image scores nothing.
    const auto start = std::chrono::steady_clock::now();
    // Runs synchronously on this thread, with no progress panel and no runner, and only the time
    // taken is reported.
    workspace_.ScoreSelectedImageUsingOtsuSegmentation();
    ShowStatusText(ProcessedText(
        run_.name,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
    LogMessage("exiting  " + kForm + "ScoreUsingCutoffMenuItemClick()...");
    return;
  }
  // Scores only when the workspace holds the selected image itself: an image is loaded, the
  // summary is not on view, and the paths match.
  if (CurrentImage() == nullptr || workspace_.ShowsSummary() ||
      workspace_.ImagePath() != tree_->SelectedImagePath()) {
    // The image could not be read when it was selected: say why again.
    const std::string why =
        workspace_.Message().empty() ? "no image is loaded" : workspace_.Message();
    ShowStatusText(why);
    ShowErrorBox(why, "Score Image using Cutoff");
    LogMessage("exiting  " + kForm + "ScoreUsingCutoffMenuItemClick(FAILURE)...");
    return;
  }
  progressPanel_->Begin(" processing " + run_.name + "...", 1, false);
  SetScoringBusy(true);
  ScoreRequest request;
  // The slider's 0 to 255 position is masked into one byte.
  request.cutoff = static_cast<std::uint8_t>(fieldOfView_->Cutoff() & 0xFF);
  // Runs on the runner. ScoringFinished picks up through the Finished signal.
  runner_->ScoreSelectedImage(workspace_, request, true);
}

void TMainApplicationForm::ScoreFolderImages(Sender sender, const std::string& handler) {
  const std::string folder = tree_->Folder();
  // Confirmation is asked only when the folder already has results, and any answer but Yes leaves
  // without scoring.
  if (FolderHasResults(folder) &&
      AskYesNo("Overwrite all existing data?", "Score All Images in Folder") != kIdYes) {
    LogMessage("exiting  " + kForm + handler + "(ABORTED BY USER)...");
    return;
  }
  run_ = {true, folder, handler};
  progressPanel_->Begin("", tree_->ImageCount(), true);
  SetScoringBusy(true);
  ScoreRequest request;
  request.autoThreshold = sender == Sender::kAutoSegmentation;
  request.cutoff = static_cast<std::uint8_t>(fieldOfView_->Cutoff() & 0xFF);
  // hardware_concurrency may report 0, so at least one job runs.
  request.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Turned while the folder is selected: every image; one image's turn is
  // its own.
  request.rotation = tree_->SelectedLevel() == 0 ? workspace_.Rotation() : 0;
  runner_->ScoreImages(tree_->ImagePaths(), request);
}

// After a run: the panel hidden, the commands back, the selected node
// loaded again with its new results, the status text, and a box for what
// failed.
void TMainApplicationForm::ScoringFinished() {
  const std::vector<ImageScoreReport>& reports = runner_->Reports();
  int started = 0;
  std::string failures, warnings;  // one line per image
  for (const ImageScoreReport& r : reports) {
    // An image that never started counts towards the total but not towards started.
    started += r.started ? 1 : 0;
    if (r.started && r.outcome == ScoreOutcome::kFailed)
      failures += FileNameOf(r.imagePath) + ": " + r.message + "\n";
    else if (r.outcome == ScoreOutcome::kScored && !r.message.empty())
      warnings += FileNameOf(r.imagePath) + ": " + r.message + "\n";
  }
  const int total = static_cast<int>(reports.size());
  // A folder run is cancelled when fewer images started than were queued, for example 7 of 10.
  const bool cancelled = run_.folder && started < total;
  // A single-image run whose one report was declined keeps the display and the selection as they
  // were.
  const bool declined = !run_.folder && total == 1 && reports[0].outcome == ScoreOutcome::kDeclined;
  progressPanel_->hide();
  SetScoringBusy(false);
  if (!declined) {
    fieldOfView_->Redraw();
    // The other sender keeps DirTreeViewChange from pushing its own wait cursor while it reloads
    // the node.
    DirTreeViewChange(Sender::kOther);
  }
  std::string word;
  if (cancelled) {
    // The text covers two counts and the seconds with one decimal place.
    char text[96];
    std::snprintf(text, sizeof text, " after %d of %d images in %.1f seconds.", started, total,
                  runner_->Seconds());
    ShowStatusText("Cancelled \"" + run_.name + "\"" + text);
    word = "ABORTED";
  } else if (declined) {
    word = "CANCELLED";
  } else if (!run_.folder && !failures.empty()) {
    ShowStatusText(reports[0].message);
    word = "FAILURE";
  } else if (!run_.folder && !warnings.empty()) {
    ShowStatusText(reports[0].message);
  } else {
    ShowStatusText(ProcessedText(run_.name, runner_->Seconds()));
  }
  // What went wrong, and what was scored all the same but needs telling
  // (old results the trash could not take), in one box.
  if (std::string told = failures + warnings; !told.empty()) {
    // Drops the last newline, so the box does not end on a blank line.
    told.pop_back();
    ShowErrorBox(told, run_.folder ? "Score All Images in Folder" : "Score Image using Cutoff");
  }
  // A plain success leaves the word empty, which logs "ScoreUsingCutoffMenuItemClick()".
  LogMessage("exiting  " + kForm + run_.handler + "(" + word + ")...");
}

bool TMainApplicationForm::Scoring() const {
  return runner_ != nullptr && runner_->Running();
}

void TMainApplicationForm::WaitForScoring() {
  if (runner_ != nullptr) runner_->Wait();
}

// While scoring runs the workspace is the scorer's: every command that
// could change it, the tree, the slider and drops are shut off.
void TMainApplicationForm::SetScoringBusy(bool busy) {
  if (busy) {
    // Only what is enabled now is recorded and turned off, so commands already off, such as an
    // empty Undo, stay off afterwards.
    disabledWhileScoring_.clear();
    // The recent-folders submenu is shut off too, because opening a folder would replace the
    // workspace.
    std::vector<QAction*> actions{recentFolders_->menuAction()};
    for (const auto& [name, action] : commands_)
      if (!StaysEnabledWhileScoring(name)) actions.push_back(action);
    for (QAction* action : actions)
      if (action->isEnabled()) {
        action->setEnabled(false);
        disabledWhileScoring_.push_back(action);
      }
    for (QWidget* w : {static_cast<QWidget*>(tree_), static_cast<QWidget*>(ThresholdBar()),
                       static_cast<QWidget*>(fieldOfView_->DisplayImage())})
      if (w->isEnabled()) {
        w->setEnabled(false);
        disabledWhileScoring_.push_back(w);
      }
    review_->SetScoring(true);
    filterPanel_->setEnabled(false);
    // Pushed here and popped in the other branch, so each busy call needs a matching idle call.
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    review_->SetScoring(false);
    filterPanel_->setEnabled(true);
    for (QObject* o : disabledWhileScoring_) {
      // The list holds both actions and widgets, and qobject_cast selects the setEnabled that fits
      // each one.
      if (auto* action = qobject_cast<QAction*>(o)) action->setEnabled(true);
      if (auto* widget = qobject_cast<QWidget*>(o)) widget->setEnabled(true);
    }
    disabledWhileScoring_.clear();
    QApplication::restoreOverrideCursor();
  }
}

QAction* TMainApplicationForm::Command(const std::string& name) const {
  auto it = commands_.find(name);
  // nullptr for a name never registered. The callers here pass names made in BuildCommands.
  return it == commands_.end() ? nullptr : it->second;
}

QSlider* TMainApplicationForm::ThresholdBar() const {
  return fieldOfView_->ThresholdBar();
}

QLabel* TMainApplicationForm::ThresholdIndicator() const {
  return fieldOfView_->ThresholdIndicator();
}

const TBitmap& TMainApplicationForm::DisplayBitmap() const {
  return fieldOfView_->DisplayBitmap();
}

std::string TMainApplicationForm::StatusText() const {
  return statusBar()->currentMessage().toStdString();
}

bool TMainApplicationForm::FullSpectrum() const {
  // The mode is read from the menu item, which FormCreate and both click handlers keep in step
  // with the buttons.
  return Command("FullSpectrumMenuItem")->isChecked();
}

bool TMainApplicationForm::OneClickScoring() const {
  return Command("ThresholdScoringButton")->isChecked();
}

void TMainApplicationForm::ShowStatusText(const std::string& text) {
  // Every status text is logged and kept, so an ended hint or tip can return to it.
  LogMessage(text);
  statusText_ = text;
  statusBar()->showMessage(Q(text));
}

bool TMainApplicationForm::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    // The long part of a hint, ";" as line breaks; the status text again
    // when the mouse has left every hint.
    QString hint = static_cast<QStatusTipEvent*>(e)->tip();
    // For example, the tip "Open|Opens a file;again" shows "Opens a file" and "again" on two
    // lines. Returning true keeps QMainWindow from showing the tip itself.
    const int bar = hint.indexOf('|');
    if (bar >= 0) hint = hint.mid(bar + 1);
    hint.replace(';', '\n');
    statusBar()->showMessage(hint.isEmpty() ? Q(statusText_) : hint);
    return true;
  }
  return QMainWindow::event(e);
}

void TMainApplicationForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Resize events can come before the layout exists. They are skipped until the progress panel and
  // the central widget are there.
  if (progressPanel_ == nullptr || centralWidget() == nullptr) return;
  LogMessage("entering " + kForm + "FormResize()...");
  const QSize client = centralWidget()->size();
  progressPanel_->Centre(client);
  // The picture is scaled into the field of view's new size.
  fieldOfView_->Redraw();
  LogMessage("exiting  " + kForm + "FormResize()...");
}

void TMainApplicationForm::wheelEvent(QWheelEvent* e) {
  // Over an image, the first of its folder too; not over the folder's
  // summary.
  const bool folder = tree_->SelectedLevel() == 0;
  // Wheel up, a positive delta, lowers the cutoff by one, and wheel down raises it. The clamp
  // keeps the cutoff within 0 to 255.
  const int delta = e->angleDelta().y();
  QSlider* bar = ThresholdBar();
  // The slider is disabled while scoring, so the wheel cannot change the cutoff during a run.
  if (workspace_.Image() != nullptr && !folder && delta != 0 && bar->isEnabled())
    bar->setValue(std::clamp(bar->value() + (delta > 0 ? -1 : 1), 0, 255));
  // Marked ignored either way, so the event counts as unhandled here.
  e->ignore();
}

void TMainApplicationForm::ApplyDisplayColors() {
  // White stands in until the preferences form exists.
  const std::uint32_t hue = preferences_ != nullptr ? preferences_->SingleHueColour() : kWhite;
  fieldOfView_->ApplyDisplayColors(FullSpectrum(), hue);
}

// Made after the window, so what the command line opened was drawn without
// them: the colours, histogram and grid are drawn again as they say.
void TMainApplicationForm::CreatePreferences() {
  // Made only once. Later calls do nothing.
  if (preferences_ != nullptr) return;
  preferences_ = new TPreferencesForm(*settings_, this);
  // Without an image there is nothing drawn to update with the preferences' colours.
  if (workspace_.Image() == nullptr) return;
  ApplyDisplayColors();
  review_->DrawHistogram();
  review_->DrawCometImageGrid();
}

void TMainApplicationForm::PreferencesMenuItemClick() {
  LogMessage("entering " + kForm + "PreferencesMenuItemClick()...");
  if (preferences_ == nullptr) {
    LogMessage("ERROR : TPreferencesForm is undefined!!!");
  } else {
    preferences_->exec();
    // Only a form closed with its saved tag recolours and redraws. Any other close leaves the
    // display as it was.
    if (preferences_->Tag() == TPreferencesForm::kSaved) {
      ApplyDisplayColors();
      review_->DrawHistogram();
      review_->DrawCometImageGrid();
    }
  }
  LogMessage("exiting  " + kForm + "PreferencesMenuItemClick()...");
}

void TMainApplicationForm::OverviewMenuItemClick() {
  LogMessage("entering " + kForm + "OverviewMenuItemClick()...");
  // The document shares the executable's base name. An executable at "bin/app" opens "app.html" in
  // the document folder.
  AnsiString_ShellExecute("open",
                          DocumentPath(FileNameOf(RemoveExtension(ExecutablePath())) + ".html"), "",
                          "", 1, false);
  LogMessage("exiting  " + kForm + "OverviewMenuItemClick()...");
}

void TMainApplicationForm::ReleaseNotesMenuItemClick() {
  LogMessage("entering " + kForm + "ReleaseNotesMenuItemClick()...");
  const std::string path = DocumentPath("Strandex Release Notes.pdf");
  if (FileExists(path))
    AnsiString_ShellExecute("open", path, "", "", 1, false);
  else
    ShowErrorBox(path, "FILE NOT FOUND");
  LogMessage("exiting  " + kForm + "ReleaseNotesMenuItemClick()...");
}

void TMainApplicationForm::AboutMenuItemClick() {
  LogMessage("entering " + kForm + "AboutMenuItemClick()...");
  // The form reads and writes its "Show at start" box in the settings.
  TAboutForm about(*settings_, this);
  about.exec();
  LogMessage("exiting  " + kForm + "AboutMenuItemClick()...");
}

void TMainApplicationForm::ThresholdBarChange(int position) {
  ApplyDisplayColors();
  // Each position is written at once, so the next start restores the last cutoff.
  if (settings_) settings_->WriteInteger("main", "ThresholdBar", position);
}

void TMainApplicationForm::Rotate180Click() {
  RotateClick(180);
}

void TMainApplicationForm::RotateClick(int degrees) {
  if (workspace_.Image() == nullptr) return;
  workspace_.RotateImage(degrees);
  // A quarter turn swaps width and height: a rectangle begun before it no longer fits.
  if (degrees % 180 != 0) fieldOfView_->CancelRectangle();
  ApplyDisplayColors();
}

void TMainApplicationForm::SingleHueMenuItemClick() {
  LogMessage("entering " + kForm + "SingleHueMenuItemClick()...");
  // The setting is written before the check states change.
  settings_->WriteInteger("main", "FullSpectrumButton", 0);
  Command("SingleHueMenuItem")->setChecked(true);
  Command("SingleHueButton")->setChecked(true);
  Command("FullSpectrumMenuItem")->setChecked(false);
  Command("FullSpectrumButton")->setChecked(false);
  ApplyDisplayColors();
  LogMessage("exiting  " + kForm + "SingleHueMenuItemClick()...");
}

void TMainApplicationForm::FullSpectrumMenuItemClick() {
  LogMessage("entering " + kForm + "FullSpectrumMenuItemClick()...");
  settings_->WriteInteger("main", "FullSpectrumButton", 1);
  Command("FullSpectrumMenuItem")->setChecked(true);
  Command("FullSpectrumButton")->setChecked(true);
  Command("SingleHueMenuItem")->setChecked(false);
  Command("SingleHueButton")->setChecked(false);
  ApplyDisplayColors();
  LogMessage("exiting  " + kForm + "FullSpectrumMenuItemClick()...");
}

void TMainApplicationForm::ManualScoringButtonClick(bool writeSetting) {
  Command("ManualScoringButton")->setChecked(true);
  Command("ThresholdScoringButton")->setChecked(false);
  fieldOfView_->SetOneClickMode(false);
  // False while FormCreate restores the method, so the value just read is not written back.
  if (writeSetting) settings_->WriteInteger("main", "ManualScoringButton", 0);
}

void TMainApplicationForm::ThresholdScoringButtonClick(bool writeSetting) {
  Command("ManualScoringButton")->setChecked(false);
  Command("ThresholdScoringButton")->setChecked(true);
  fieldOfView_->SetOneClickMode(true);
  // 1 marks one-click mode in the settings, the value FormCreate tests for.
  if (writeSetting) settings_->WriteInteger("main", "ManualScoringButton", 1);
}

void TMainApplicationForm::CancelRectangleMenuItemClick() {
  ScopedTrace trace(kForm + "CancelRectangleMenuItemClick");
  fieldOfView_->CancelRectangle();
}

// A comet added by hand: the review counts and draws it, and an earlier
// grid edit is no longer undone over it.
void TMainApplicationForm::ManualCometAdded(bool added) {
  // The comet added is the edit to undo; a failed one read the data set
  // again, which nothing undoes.
  if (added)
    edits_.NoteAddedComet(fieldOfView_->Manual().Added(), fieldOfView_->Manual().AddedStem());
  else
    edits_.ClearUndo();
  // Undo and Redo follow the new edit state before the review counts and draws the data again.
  UpdateUndoCommands();
  DataPointsLabelClick();
  MetricComboBoxChange();
}

void TMainApplicationForm::closeEvent(QCloseEvent* e) {
  // Images in progress finish; no further one starts.
  if (Scoring()) {
    // Images in progress finish, then the wait blocks until the runner is done.
    runner_->Cancel();
    WaitForScoring();
  }
  // The next start opens where the window is.
  if (settings_ && isVisible())
    settings_->WriteString("main", "MainWindowGeometry", GeometryText(*this));
  // The default handler accepts the close.
  QMainWindow::closeEvent(e);
}

namespace {

// The one local path of a drag: a folder, or a file the window opens.
std::string DroppedPath(const QMimeData* data) {
  // Only the first URL counts, and only a local one.
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return {};
  // encodeName gives the file name's local 8-bit bytes, the same kind of name the tree keeps.
  const std::string path = QFile::encodeName(url.toLocalFile()).toStdString();
  // Anything that is neither a folder nor an image name gives an empty path, which both drag
  // handlers refuse.
  return IsFolder(path) || IsFieldImageName(path) ? path : std::string();
}

}  // namespace

void TMainApplicationForm::dragEnterEvent(QDragEnterEvent* e) {
  // While scoring runs a drag is never accepted.
  if (!Scoring() && !DroppedPath(e->mimeData()).empty()) e->acceptProposedAction();
}

void TMainApplicationForm::dropEvent(QDropEvent* e) {
  const std::string path = DroppedPath(e->mimeData());
  // Checked again, because scoring may have started between the drag entering and the drop.
  if (Scoring() || path.empty()) return;
  e->acceptProposedAction();
  if (IsFolder(path))
    OpenFolder(path);
  else
    OpenFile(path);
}
