#include "DesktopLooks.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "ToolIcons.h"

namespace {

struct Mnemonic {
  const char* name;  // the action's object name; a menu's title when it starts with '#'
  const char* text;
};

constexpr Mnemonic kMnemonics[] = {
    {"#File", "&File"},
    {"#Edit", "&Edit"},
    {"#Analyze", "&Analyze"},
    {"#View", "&View"},
    {"#Help", "&Help"},
    {"OpenFileMenuItem", "&Open File"},
    {"OpenFolderMenuItem", "Open Fo&lder"},
    {"SaveAsSpreadsheetMenuItem", "&Save as Spreadsheet"},
    {"RecentFoldersMenu", "&Recent Folders"},
    {"QuitMenuItem", "&Quit"},
    {"UndoMenuItem", "&Undo"},
    {"RedoMenuItem", "&Redo"},
    {"Rotate90Left", "Rotate 90° &Left"},
    {"Rotate90Right", "Rotate 90° Righ&t"},
    {"Rotate180", "Rotate &180°"},
    {"DeleteThisDataMenuItem", "&Delete This Data"},
    {"PreferencesMenuItem", "&Preferences"},
    {"ScoreUsingCutoffMenuItem", "Score &Image using Cutoff"},
    {"ScoreFolderUsingCutoffMenuItem", "Score &Folder using Cutoff"},
    {"SingleHueMenuItem", "Single &Hue"},
    {"FullSpectrumMenuItem", "&Full Spectrum"},
    {"OverviewMenuItem", "&Overview"},
    {"ReleaseNotesMenuItem", "&Release Notes"},
    {"AboutMenuItem", "&About..."},
};

// The buttons that open a new group on their tool bar.
constexpr const char* kGroupStarts[] = {"UndoButton", "ManualScoringButton", "FilterButton",
                                        "PreferencesButton"};

}  // namespace

void ApplyMenuMnemonics(QMenuBar* menus) {
  for (const Mnemonic& m : kMnemonics) {
    if (m.name[0] == '#') {
      for (QAction* menu : menus->actions())
        if (menu->text() == m.name + 1) menu->setText(m.text);
      continue;
    }
    for (QAction* action : menus->parentWidget()->findChildren<QAction*>(m.name))
      action->setText(m.text);
    for (QMenu* menu : menus->parentWidget()->findChildren<QMenu*>(m.name)) menu->setTitle(m.text);
  }
}

void DecorateToolBar(QToolBar* bar) {
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(20, 20));  // two rows of them leave the window its height
  const QList<QAction*> actions = bar->actions();
  for (QAction* action : actions) {
    const std::string name = action->objectName().toStdString();
    action->setIcon(ToolIcon(name));
    for (const char* start : kGroupStarts)
      if (name == start) bar->insertSeparator(action);
    // Undo and Redo are known by their arrows alone (their captions show
    // as hints), so that a row of buttons fits a narrow window.
    if (name == "UndoButton" || name == "RedoButton")
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

namespace {

// The share of the available area a first start takes.
constexpr int kAreaPercent = 90;

QScreen* ScreenOf(const QWidget* window) {
  return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

// Brings the window's frame inside the area: smaller where it is larger
// (down to what its layout needs), then moved in.
void FitFrameInto(QWidget* window, const QRect& area) {
  const QRect frame = window->frameGeometry();
  if (area.contains(frame)) return;
  const QSize extra = frame.size() - window->geometry().size();
  const QSize room = (area.size() - extra).expandedTo(QSize(1, 1));
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint()));
  const QSize size = window->frameGeometry().size();
  const int x =
      std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
  const int y =
      std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
  window->move(x, y);  // a top-level window's position is its frame's
}

// Once the window has shown (the desktop has given it its frame), its
// frame is fitted into its screen's available area.
class FrameFitter : public QObject {
 public:
  explicit FrameFitter(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      window_->removeEventFilter(this);
      QTimer::singleShot(0, window_, [window = window_] {
        if (!window->isMaximized() && !window->isFullScreen())
          FitFrameInto(window, ScreenOf(window)->availableGeometry());
      });
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void PlaceOnScreen(QMainWindow* window, QSize wanted) {
  QScreen* screen = ScreenOf(window);
  if (screen == nullptr) {
    window->resize(wanted);
    return;
  }
  const QRect area = screen->availableGeometry();
  // The frame (title bar, borders) comes on top of the client size; before
  // the window shows it may not be known yet, which the fitting after the
  // showing makes up for.
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  const QSize room(std::max(1, area.width() - frame.width()),
                   std::max(1, area.height() - frame.height()));
  const QSize most = area.size() * kAreaPercent / 100;
  const QSize size = wanted.expandedTo(most).boundedTo(room);
  window->resize(size);
  const QPoint centred = area.center() - QPoint(size.width() / 2, size.height() / 2) -
                         QPoint(frame.width() / 2, frame.height() / 2);
  window->move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
  new FrameFitter(window);
}

std::string GeometryText(const QMainWindow& window) {
  const QRect r =
      window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
  std::string text = std::to_string(r.x()) + "," + std::to_string(r.y()) + "," +
                     std::to_string(r.width()) + "," + std::to_string(r.height());
  if (window.isMaximized()) text += ",maximized";
  return text;
}

bool RestoreGeometry(QMainWindow* window, const std::string& text) {
  const QStringList parts = QString::fromStdString(text).split(',');
  if (parts.size() != 4 && !(parts.size() == 5 && parts[4] == "maximized")) return false;
  int values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return false;
  }
  const QRect place(values[0], values[1], values[2], values[3]);
  if (place.width() <= 0 || place.height() <= 0) return false;
  bool fits = false;
  for (const QScreen* screen : QGuiApplication::screens())
    fits = fits || screen->availableGeometry().contains(place);
  if (!fits) return false;
  window->setGeometry(place);
  if (parts.size() == 5) window->setWindowState(window->windowState() | Qt::WindowMaximized);
  return true;
}
