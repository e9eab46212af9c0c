// Where the main window opens: on a first start most of the screen's
// available area, centred, its frame inside the area, with whole rows of
// comets in the grid; later where it was when it closed, if that still fits
// on a screen. Run on offscreen screens
// of a laptop's and a desktop's size (STRANDEX_TEST_SCREEN names the size
// the platform was given, so that the test knows it got it).
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <cstdlib>

#include "CometInspector.h"
#include "IniFile.h"
#include "WindowFixture.h"

using namespace testing_support;

namespace {

class WindowPlacementTest : public WindowTest {
 protected:
  void SetUp() override {
    screen_ = QGuiApplication::primaryScreen();
    ASSERT_NE(screen_, nullptr);
    if (const char* size = std::getenv("STRANDEX_TEST_SCREEN")) {
      ASSERT_EQ(QString("%1x%2").arg(screen_->size().width()).arg(screen_->size().height()),
                QString(size));
    }
  }
  // The window started, shown and settled, as the program shows it.
  std::unique_ptr<TMainApplicationForm> Shown() {
    auto window = Start();
    window->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return window;
  }
  std::string Stored() {
    return IniFile(SettingsFilePath()).Find("main", "MainWindowGeometry").value_or("");
  }
  QScreen* screen_ = nullptr;
};

TEST_F(WindowPlacementTest, AFirstStartTakesMostOfTheScreenInsideIt) {
  auto window = Shown();
  const QRect area = screen_->availableGeometry();
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(area.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
      << area.width() << "x" << area.height();
  // Most of the area, centred.
  EXPECT_GE(frame.width(), area.width() * 85 / 100);
  EXPECT_GE(frame.height(), area.height() * 85 / 100);
  EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 2);
  EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 2);
  // Its status bar is on the screen.
  const QRect status = window->statusBar()->geometry().translated(window->geometry().topLeft());
  EXPECT_TRUE(area.contains(status));
}

// Closed, the window keeps where it was; the next start opens there.
TEST_F(WindowPlacementTest, TheNextStartOpensWhereTheWindowWasClosed) {
  const QRect area = screen_->availableGeometry();
  QRect placed;
  {
    auto window = Shown();
    EXPECT_EQ(Stored(), "");  // nothing until it closes
    // Smaller than at first, as small as the layout lets it be on a laptop.
    placed = QRect(area.topLeft() + QPoint(20, 10),
                   (area.size() * 3 / 4).expandedTo(window->minimumSizeHint()));
    ASSERT_TRUE(area.contains(placed));
    ASSERT_NE(placed, window->geometry());
    window->setGeometry(placed);
    QApplication::processEvents();
    window->close();
  }
  EXPECT_EQ(Stored(), QString("%1,%2,%3,%4")
                          .arg(placed.x())
                          .arg(placed.y())
                          .arg(placed.width())
                          .arg(placed.height())
                          .toStdString());
  auto again = Shown();
  EXPECT_EQ(again->geometry(), placed);
  EXPECT_FALSE(again->isMaximized());
}

// A stored place that no present screen holds (a screen since taken away,
// a size larger than the screen, text that is no place) is passed over for
// the first start's.
TEST_F(WindowPlacementTest, AStoredPlaceOffEveryScreenIsPassedOver) {
  const QRect area = screen_->availableGeometry();
  const std::string bad[] = {
      QString("%1,100,800,600").arg(area.right() + 200).toStdString(),  // a screen gone
      QString("20,20,%1,%2").arg(area.width() + 300).arg(area.height()).toStdString(),
      "20,20,800",
      "a,b,c,d",
      "20,20,-800,600",
  };
  const QRect first = Shown()->frameGeometry();
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    {
      IniFile settings(SettingsFilePath());
      settings.WriteString("main", "MainWindowGeometry", text);
    }
    auto window = Shown();
    EXPECT_EQ(window->frameGeometry(), first);
    EXPECT_TRUE(area.contains(window->frameGeometry()));
  }
}

// A window closed maximized opens maximized, over its last normal place.
TEST_F(WindowPlacementTest, AMaximizedWindowOpensMaximized) {
  {
    auto window = Shown();
    window->showMaximized();
    QApplication::processEvents();
    window->close();
  }
  EXPECT_NE(Stored().find(",maximized"), std::string::npos) << Stored();
  auto again = Shown();
  EXPECT_TRUE(again->isMaximized());
}

// A first start on a laptop's screen shows two whole rows of typical comets
// with their values, on a desktop's three, and the field of view keeps a
// quarter of the height.
TEST_F(WindowPlacementTest, AFirstStartShowsWholeRowsOfComets) {
  const int rows = screen_->availableGeometry().height() >= 1000 ? 3 : 2;
  auto window = Shown();
  window->CreatePreferences();
  std::filesystem::create_directories(images_.Path() + "/fields");
  for (int i = 0; i < 3; ++i) {
    SyntheticField field = MakeSyntheticField(1360, 1024, 300 + i);
    ASSERT_TRUE(SaveRasterAsPng(*field.image,
                                images_.Path() + "/fields/field" + std::to_string(i) + ".png"));
  }
  window->OpenFolder(images_.Path() + "/fields");
  Score(*window);
  window->DirTreeView()->SelectRoot();  // every comet of the folder
  QApplication::processEvents();
  const GridLayout& layout = window->Review()->Model().Layout();
  ASSERT_GT(layout.cellHeight, 0);
  ASSERT_GT(layout.FilledCells(), rows * layout.columns) << "too few comets to fill the rows";
  EXPECT_LE(layout.cellHeight, kMaxCellHeight);
  // Rows of these comets, and of the comets of real 10x fields (typically
  // 76 pixels high).
  const int view = window->Review()->Grid()->viewport()->height();
  const int realRow = 76 + 2 * layout.textHeight;
  EXPECT_GE(view / std::max(layout.cellHeight, realRow), rows)
      << "a view of " << view << " for cells of " << layout.cellHeight << " and " << realRow;
  EXPECT_GE(window->Review()->Grid()->WholeRowsInSight(), rows);
  const QList<int> panes = window->findChild<QSplitter*>("ReviewSplitter")->sizes();
  EXPECT_GE(panes[0] * 3, panes[1]);
  // The inspector as wide as its names and values need.
  EXPECT_GE(window->Review()->Inspector()->width(),
            window->Review()->Inspector()->sizeHint().width());
}

}  // namespace
