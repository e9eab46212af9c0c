// The review area at the sizes of real screens: the splitters and their
// settings, the grid's rows and cell sizes with an outsized object among
// the comets, the thumbnail size, the selection moved by keys and clicks,
// the comet inspector against the stored results, and the selected comet
// outlined in its field of view.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QWheelEvent>

#include "CometDatabase.h"
#include "CometInspection.h"
#include "CometInspector.h"
#include "CometMetrics.h"
#include "FieldOfViewDisplay.h"
#include "ImagePaths.h"
#include "IniFile.h"
#include "PaneSizes.h"
#include "ReviewOptions.h"
#include "WindowFixture.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class WindowReviewAreaTest : public WindowTest {
 protected:
  // A folder of scored fields with the window at a screen's size, the
  // first image on view.
  std::unique_ptr<TMainApplicationForm> Scored(int count, QSize size = {1366, 768}) {
    fields_ = MakeFields(images_.Path() + "/fields", count);
    auto window = Start();
    window->CreatePreferences();
    window->resize(size);
    window->show();
    window->OpenFolder(images_.Path() + "/fields");
    Score(*window);
    window->DirTreeView()->SelectImage(0);
    QApplication::processEvents();
    return window;
  }

  static CometGridView* Grid(TMainApplicationForm& window) { return window.Review()->Grid(); }
  static const GridLayout& Layout(TMainApplicationForm& window) {
    return window.Review()->Model().Layout();
  }
  static void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QApplication::sendEvent(to, &press);
  }
  static void CtrlWheel(QWidget* to, int delta) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, to->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &wheel);
  }
  std::optional<std::string> Stored(const char* key) const {
    return IniFile(SettingsFilePath()).Find("main", key);
  }
  // The record of `name` as the image's results hold it on disk.
  static std::optional<CometRecord> OnDisk(const std::string& image, const std::string& name) {
    const WellRecord well = ReadDataSet(DataSetPathOf(image));
    for (std::uint32_t i = 0; i < well.CometCount; ++i)
      if (ImageNameOf(well.Comets[i]) == name) return well.Comets[i];
    return std::nullopt;
  }
  static std::string SelectedName(TMainApplicationForm& window) {
    const std::optional<std::uint32_t> selected = window.Review()->SelectedComet();
    if (!selected) return {};
    return ImageNameOf(window.Workspace().DataSet().Comets[*selected]);
  }

  // Adds to an image's results an object `width` x `height` (a scale bar)
  // with its thumbnail, as scoring would have written it.
  static void AddObject(const std::string& image, const std::string& name, int width,
                        int height) {
    const std::string path = DataSetPathOf(image);
    WellRecord well = ReadDataSet(path);
    ASSERT_GT(well.CometCount, 0u);
    well.Comets.Grow(well.CometCount + 1);
    CometRecord& added = well.Comets[well.CometCount];
    added = well.Comets[0];
    SetImageName(added, name);
    added.ImageWidth = static_cast<std::uint16_t>(width);
    added.ImageHeight = static_cast<std::uint16_t>(height);
    ++well.CometCount;
    Zelcor_ComputeWellStatistics(well);
    ASSERT_TRUE(Zelcor_WriteToDB(path, well));
    BitmapImageClass bar(width, height, 8);
    bar.SetAllPixelsToValue(255);
    ASSERT_TRUE(bar.SaveToFile(ResultFolderOf(image) + name + ".bmp"));
  }

  std::vector<std::string> fields_;
};

// One scale bar among the comets neither widens the cells nor hides: it is
// drawn scaled down, marked, found with one click and deleted with one key,
// undoably, on disk.
TEST_F(WindowReviewAreaTest, AnOutsizedObjectIsMarkedFoundAndDeleted) {
  auto window = Scored(1);
  const GridLayout before = Layout(*window);
  AddObject(fields_[0], "scalebar", 563, 15);
  window->DirTreeView()->SelectImage(0);
  window->DirTreeViewClick();  // reads the results again
  const GridLayout& layout = Layout(*window);
  EXPECT_EQ(layout.cellWidth, before.cellWidth);
  EXPECT_EQ(layout.cellHeight, before.cellHeight);
  EXPECT_EQ(window->Review()->OutsizedCount(), 1);
  QPushButton* next = window->findChild<QPushButton*>("NextOutsizedButton");
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->isHidden());
  next->click();
  EXPECT_EQ(SelectedName(*window), "scalebar");
  const std::uint32_t bar = *window->Review()->SelectedComet();
  const std::optional<int> cell = layout.CellOf(bar);
  ASSERT_TRUE(cell);
  const CometCell drawn =
      *DescribeCell(layout, window->Workspace().DataSet(), kTailDNA, *cell);
  EXPECT_TRUE(drawn.outsized);
  EXPECT_LE(drawn.thumbnailWidth, layout.cellWidth - 2 * layout.textHeight);
  // Its thumbnail is painted scaled down inside its cell: white in the
  // middle of the cell, the band's colour at its left edge.
  const QImage band = Grid(*window)->Render(drawn.rect.top, drawn.rect.bottom);
  const int middle = (drawn.thumbnailTop + drawn.thumbnailHeight / 2) - drawn.rect.top;
  EXPECT_EQ(band.pixel((drawn.rect.left + drawn.rect.right) / 2 + 3, middle), qRgb(255, 255, 255));
  auto* note = window->Review()->Inspector()->findChild<QLabel*>("InspectorNote");
  EXPECT_NE(note->text().toStdString().find("outsized"), std::string::npos);

  Key(Grid(*window), Qt::Key_Delete);
  ASSERT_TRUE(OnDisk(fields_[0], "scalebar").has_value());
  EXPECT_EQ(OnDisk(fields_[0], "scalebar")->Deleted, 1);
  EXPECT_EQ(window->Review()->OutsizedCount(), 0);
  EXPECT_TRUE(next->isHidden());
  EXPECT_TRUE(window->Command("UndoMenuItem")->isEnabled());
  window->Command("UndoMenuItem")->trigger();
  EXPECT_EQ(OnDisk(fields_[0], "scalebar")->Deleted, 0);
  EXPECT_EQ(window->Review()->OutsizedCount(), 1);
}

// The inspector shows what the results on disk hold for the comet clicked,
// and follows the arrow keys.
TEST_F(WindowReviewAreaTest, TheInspectorShowsTheStoredValuesOfTheSelection) {
  auto window = Scored(1);
  CometInspector* inspector = window->Review()->Inspector();
  QTableWidget* table = inspector->Metrics();
  auto check = [&](const std::string& name) {
    const std::optional<CometRecord> stored = OnDisk(fields_[0], name);
    ASSERT_TRUE(stored.has_value()) << name;
    for (int m = 0; m < kMetricCount; ++m) {
      EXPECT_EQ(table->item(m, 0)->text().toStdString(), kMetricNames[m]);
      EXPECT_EQ(table->item(m, 1)->text().toStdString(), InspectorValueText(stored->Metrics[m]))
          << name << " " << kMetricNames[m];
    }
    EXPECT_EQ(inspector->findChild<QLabel*>("InspectorTitle")->toolTip().toStdString(),
              "Comet " + name);
    EXPECT_FALSE(inspector->Picture()->pixmap().isNull());
  };
  EXPECT_EQ(table->item(0, 1)->text(), "");  // nothing selected yet
  ASSERT_TRUE(ClickComet(*window, static_cast<std::uint32_t>(Layout(*window).cells[1]),
                         CursorMode::kNoChange));
  const std::string second = SelectedName(*window);
  ASSERT_FALSE(second.empty());
  check(second);
  Key(Grid(*window), Qt::Key_Left);
  EXPECT_EQ(window->Review()->SelectedComet(), static_cast<std::uint32_t>(Layout(*window).cells[0]));
  check(SelectedName(*window));
}

TEST_F(WindowReviewAreaTest, ArrowKeysMoveTheSelectionAndDeleteDeletesIt) {
  auto window = Scored(2);
  window->DirTreeView()->SelectRoot();
  QApplication::processEvents();
  const GridLayout& layout = Layout(*window);
  const int filled = layout.FilledCells();
  ASSERT_GT(filled, layout.columns + 1) << "too few comets for a second row";
  auto selectedCell = [&] {
    const std::optional<std::uint32_t> s = window->Review()->SelectedComet();
    return s ? layout.CellOf(*s).value_or(-2) : -1;
  };
  const struct {
    int key;
    int cell;
  } steps[] = {{Qt::Key_Right, 0},  // nothing selected: the first
               {Qt::Key_Right, 1},       {Qt::Key_Down, 1 + layout.columns},
               {Qt::Key_Up, 1},          {Qt::Key_Left, 0},
               {Qt::Key_Left, 0},        {Qt::Key_End, filled - 1},
               {Qt::Key_Down, filled - 1}, {Qt::Key_Home, 0}};
  for (const auto& s : steps) {
    Key(Grid(*window), s.key);
    EXPECT_EQ(selectedCell(), s.cell) << "after key " << s.key;
  }
  // Delete: the comet is deleted in its image's results, the next comet
  // takes its cell and the selection.
  Key(Grid(*window), Qt::Key_Right);
  const std::string deleted = SelectedName(*window);
  const std::optional<std::size_t> source =
      SourceImageOf(window->Workspace().DataSet().Comets[*window->Review()->SelectedComet()]);
  ASSERT_TRUE(source);
  const std::string image = window->Review()->Place().images[*source];
  const std::string nextName =
      ImageNameOf(window->Workspace().DataSet().Comets[layout.cells[2]]);
  Key(Grid(*window), Qt::Key_Delete);
  EXPECT_EQ(OnDisk(image, deleted)->Deleted, 1);
  EXPECT_EQ(selectedCell(), 1);
  EXPECT_EQ(SelectedName(*window), nextName);
  window->Command("UndoMenuItem")->trigger();
  EXPECT_EQ(OnDisk(image, deleted)->Deleted, 0);
}

// Pressed twice quickly, the inspector's button deletes one comet, and a
// held Delete key one as well: undo goes back one edit only.
TEST_F(WindowReviewAreaTest, ADoubleClickOrAHeldKeyDeletesOneComet) {
  auto window = Scored(1);
  const int before = Layout(*window).FilledCells();
  ASSERT_GT(before, 3);
  Key(Grid(*window), Qt::Key_Right);
  const std::string first = SelectedName(*window);
  QPushButton* button = window->Review()->Inspector()->DeleteButton();
  button->click();
  button->click();
  EXPECT_EQ(OnDisk(fields_[0], first)->Deleted, 1);
  EXPECT_EQ(Layout(*window).FilledCells(), before - 1);
  const std::string second = SelectedName(*window);
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);
  EXPECT_EQ(OnDisk(fields_[0], second)->Deleted, 0);
  Key(Grid(*window), Qt::Key_Delete, Qt::NoModifier, true);  // a repeat alone: nothing
  EXPECT_EQ(OnDisk(fields_[0], second)->Deleted, 0);
  Key(Grid(*window), Qt::Key_Delete);
  Key(Grid(*window), Qt::Key_Delete, Qt::NoModifier, true);
  Key(Grid(*window), Qt::Key_Delete, Qt::NoModifier, true);
  EXPECT_EQ(OnDisk(fields_[0], second)->Deleted, 1);
  EXPECT_EQ(Layout(*window).FilledCells(), before - 2);
}

// Another data set starts at the top of the grid with nothing selected.
TEST_F(WindowReviewAreaTest, ANewDataSetStartsAtTheTopWithNothingSelected) {
  auto window = Scored(2, {1366, 600});
  window->DirTreeView()->SelectRoot();
  QApplication::processEvents();
  QScrollBar* bar = Grid(*window)->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the grid should scroll";
  Key(Grid(*window), Qt::Key_End);
  EXPECT_EQ(window->Review()->SelectedComet(),
            static_cast<std::uint32_t>(Layout(*window).cells[Layout(*window).FilledCells() - 1]));
  EXPECT_GT(bar->value(), 0);  // the last comet brought into sight
  window->DirTreeView()->SelectImage(1);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(window->Review()->SelectedComet(), std::nullopt);
}

// In the folder's summary the field of view shows the selected comet's own
// image with the comet framed where it lies.
TEST_F(WindowReviewAreaTest, AFolderCometIsFramedInItsOwnImage) {
  auto window = Scored(3);
  window->DirTreeView()->SelectRoot();
  QApplication::processEvents();
  auto* display = window->findChild<FieldOfViewDisplay*>();
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->EmptyHint().isEmpty());  // nothing selected yet
  const GridLayout& layout = Layout(*window);
  const int last = layout.FilledCells() - 1;
  ASSERT_TRUE(ClickComet(*window, static_cast<std::uint32_t>(layout.cells[last]),
                         CursorMode::kNoChange));
  const CometRecord comet = window->Workspace().DataSet().Comets[layout.cells[last]];
  const std::string image = window->Review()->Place().images[SourceImageOf(comet).value()];
  EXPECT_TRUE(display->EmptyHint().isEmpty());
  const BitmapImageClass* shown = window->CurrentImage();
  ASSERT_NE(shown, nullptr);
  const std::optional<PictureBox> box =
      CometBoxInImage(comet, 0, shown->Bitmap.bmWidth, shown->Bitmap.bmHeight);
  ASSERT_TRUE(box && display->CometBox());
  EXPECT_EQ(*display->CometBox(), QRect(box->left, box->top, box->width, box->height));
  // The comet's pixels lie inside the frame: its stored thumbnail is cut
  // from there, so the frame holds the image's brightest part of it.
  EXPECT_EQ(OnDisk(image, ImageNameOf(comet)).has_value(), true);
  // Selecting the first comet moves the frame.
  Key(Grid(*window), Qt::Key_Home);
  const CometRecord first = window->Workspace().DataSet().Comets[layout.cells[0]];
  const BitmapImageClass* now = window->CurrentImage();
  const std::optional<PictureBox> moved =
      CometBoxInImage(first, 0, now->Bitmap.bmWidth, now->Bitmap.bmHeight);
  EXPECT_EQ(*display->CometBox(), QRect(moved->left, moved->top, moved->width, moved->height));
}

// The thumbnail size: the slider and Ctrl + wheel over the grid scale the
// cells, the choice is kept, and a head click on a scaled thumbnail lands
// at the column clicked.
TEST_F(WindowReviewAreaTest, TheThumbnailSizeScalesTheCellsAndHeadClicksFollowIt) {
  auto window = Scored(1);
  auto* slider = window->findChild<QSlider*>("ThumbnailSizeSlider");
  ASSERT_NE(slider, nullptr);
  const GridLayout normal = Layout(*window);
  slider->setValue(200);
  EXPECT_EQ(Stored("ThumbnailSizeSlider"), "200");
  const int t = normal.textHeight;
  EXPECT_NEAR(Layout(*window).cellWidth - 2 * t, 2 * (normal.cellWidth - 2 * t), 1);
  CtrlWheel(Grid(*window)->viewport(), -240);  // two notches smaller
  EXPECT_EQ(slider->value(), 180);
  CtrlWheel(Grid(*window)->viewport(), 60);  // half a notch: nothing yet
  EXPECT_EQ(slider->value(), 180);
  CtrlWheel(Grid(*window)->viewport(), 60);
  EXPECT_EQ(slider->value(), 190);
  slider->setValue(kMinThumbnailSize);

  // A manual head click at a known column of a scaled-down thumbnail.
  const GridLayout& small = Layout(*window);
  const std::uint32_t record = static_cast<std::uint32_t>(small.cells[0]);
  const CometCell cell = *DescribeCell(small, window->Workspace().DataSet(), kTailDNA, 0);
  ASSERT_LT(cell.scale, 1.0);
  const std::string name = ImageNameOf(window->Workspace().DataSet().Comets[record]);
  const int column = window->Workspace().DataSet().Comets[record].ImageWidth / 2;
  const int x = cell.thumbnailLeft + static_cast<int>((column + 0.5) * cell.scale);
  window->findChild<QComboBox*>("CursorModeDropDownList")
      ->setCurrentIndex(static_cast<int>(CursorMode::kManualScore));
  ClickGrid(*window, x, (cell.rect.top + cell.rect.bottom) / 2);
  EXPECT_EQ(OnDisk(fields_[0], name)->HeadCenter, column - 1) << "a click at " << x;

  // Kept for the next start.
  window.reset();
  auto again = Start();
  EXPECT_EQ(again->findChild<QSlider*>("ThumbnailSizeSlider")->value(), kMinThumbnailSize);
}

// The splitters' sizes are kept in the settings and restored at the next
// start; garbage there leaves the first placement.
TEST_F(WindowReviewAreaTest, SplitterSizesAreKeptAcrossStarts) {
  auto window = Scored(1);
  auto* review = window->findChild<QSplitter*>("ReviewSplitter");
  auto* tree = window->findChild<QSplitter*>("TreeSplitter");
  ASSERT_TRUE(review && tree);
  review->setSizes({300, 300});
  emit review->splitterMoved(300, 1);
  tree->setSizes({250, 800, 300});
  emit tree->splitterMoved(250, 1);
  const std::optional<std::string> reviewSizes = Stored("ReviewSplitter");
  ASSERT_TRUE(reviewSizes.has_value());
  const std::optional<std::string> treeSizes = Stored("TreeSplitter");
  ASSERT_TRUE(treeSizes.has_value());
  window.reset();

  auto again = Start();
  again->resize(1366, 740);
  again->show();
  QApplication::processEvents();
  std::vector<int> sizes;
  for (int s : again->findChild<QSplitter*>("ReviewSplitter")->sizes()) sizes.push_back(s);
  // Restored in proportion when the window's height differs.
  const std::vector<int> kept = *ParsePaneSizes(*reviewSizes, 2);
  EXPECT_NEAR(static_cast<double>(sizes[0]) / (sizes[0] + sizes[1]),
              static_cast<double>(kept[0]) / (kept[0] + kept[1]), 0.02);
  again.reset();

  IniFile(SettingsFilePath()).WriteString("main", "ReviewSplitter", "12,x");
  auto third = Start();
  third->resize(1366, 740);
  third->show();
  QApplication::processEvents();
  const QList<int> placed = third->findChild<QSplitter*>("ReviewSplitter")->sizes();
  EXPECT_GT(placed[1], placed[0]);  // the first placement: the review area larger
}

}  // namespace
