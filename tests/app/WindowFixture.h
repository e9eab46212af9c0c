#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPalette>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppPaths.h"
#include "BitmapImage.h"
#include "CometEdits.h"
#include "CometGridView.h"
#include "ImageBrowser.h"
#include "InterfaceThreadBoxes.h"
#include "MainWindow.h"
#include "ReviewPanel.h"
#include "SyntheticField.h"
#include "TestSupport.h"
#include "ToolkitWrappers.h"

namespace testing_support {

// Records, with each box, whether it was shown on the interface thread.
class ThreadRecordingBoxes : public RecordingMessageBoxProvider {
 public:
  void ShowError(const std::string& text, const std::string& caption) override {
    onInterfaceThread.push_back(QThread::currentThread() == qApp->thread());
    RecordingMessageBoxProvider::ShowError(text, caption);
  }
  int AskYesNo(const std::string& text, const std::string& caption) override {
    onInterfaceThread.push_back(QThread::currentThread() == qApp->thread());
    return RecordingMessageBoxProvider::AskYesNo(text, caption);
  }
  std::vector<bool> onInterfaceThread;
};

// A dark desktop theme for the whole application while it lives: the
// usual palette with dark window, base and button colours and light texts.
class ScopedDarkPalette {
 public:
  ScopedDarkPalette() : usual_(QApplication::palette()) {
    QPalette dark = usual_;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    QApplication::processEvents();  // the widgets are told
  }
  ~ScopedDarkPalette() {
    QApplication::setPalette(usual_);
    QApplication::processEvents();
  }
  ScopedDarkPalette(const ScopedDarkPalette&) = delete;
  ScopedDarkPalette& operator=(const ScopedDarkPalette&) = delete;
  static QRgb Window() { return QApplication::palette().window().color().rgb(); }

 private:
  QPalette usual_;
};

// The real main window over a private home, with scripted dialogs and
// message-box answers, and fields of view to open.
class WindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMainApplicationForm> Start(const std::vector<std::string>& arguments = {}) {
    auto window = std::make_unique<TMainApplicationForm>(arguments);
    PathChooser chooser;
    chooser.file = [this](QWidget*, const std::string&) { return chosenFile_; };
    chooser.folder = [this](QWidget*, const std::string&) { return chosenFolder_; };
    window->SetPathChooser(chooser);
    return window;
  }

  // Synthetic fields of view: PNG, BMP and JPEG in turn.
  std::vector<std::string> MakeFields(const std::string& folder, int count, int width = 640,
                                      int height = 480) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      SyntheticField field = MakeSyntheticField(width, height, 300 + i);
      const std::string base = folder + "/field" + std::to_string(i);
      if (i % 3 == 0) {
        EXPECT_TRUE(SaveRasterAsPng(*field.image, base + ".png"));
        paths.push_back(base + ".png");
      } else if (i % 3 == 1) {
        EXPECT_TRUE(field.image->SaveToFile(base + ".bmp"));
        paths.push_back(base + ".bmp");
      } else {
        TJPEGImage* jpeg = TJPEGImage_CreateFromImage(*field.image, 92);
        EXPECT_TRUE(TJPEGImage_SaveToFile(jpeg, base + ".jpg"));
        TJPEGImage_Destroy(jpeg);
        paths.push_back(base + ".jpg");
      }
    }
    return paths;
  }

  // Runs a command and waits for the scoring it starts.
  void Score(TMainApplicationForm& window, int cutoff = 40) {
    window.ThresholdBar()->setValue(cutoff);
    window.Command("ScoreUsingCutoffButton")->trigger();
    window.WaitForScoring();
  }

  // Presses the mouse at a point of the comet grid's picture.
  // Hands the file dialog that the next call opens to `answer` (which
  // checks it and accepts or rejects it; one it leaves open is rejected);
  // `seen` tells whether a dialog opened.
  static void WhenFileDialogOpens(bool& seen, std::function<void(QFileDialog&)> answer) {
    seen = false;
    QTimer::singleShot(0, [&seen, answer = std::move(answer)] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;  // the caller fails on `seen`
      seen = true;
      answer(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }
  static void ClickGrid(TMainApplicationForm& window, int x, int y) {
    QWidget* picture = window.Review()->Grid()->Picture();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), picture->mapToGlobal(QPointF(x, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
  }
  // Chooses the cursor mode and clicks the middle of the grid cell that
  // shows record `index`; false when no cell shows it.
  static bool ClickComet(TMainApplicationForm& window, std::uint32_t index, CursorMode mode) {
    window.findChild<QComboBox*>("CursorModeDropDownList")->setCurrentIndex(static_cast<int>(mode));
    const GridLayout& layout = window.Review()->Model().Layout();
    for (std::size_t c = 0; c < layout.cells.size(); ++c)
      if (layout.cells[c] == static_cast<std::int32_t>(index)) {
        const GridRect r = layout.CellRect(static_cast<int>(c));
        ClickGrid(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return true;
      }
    return false;
  }

  TempDir home_;
  TempDir images_;
  ScopedEnv env_{"STRANDEX_HOME", home_.Path().c_str()};
  ScopedEnv trash_{"XDG_DATA_HOME", (home_.Path() + "/data").c_str()};
  ThreadRecordingBoxes boxes_;
  InterfaceThreadBoxes marshalled_{boxes_};
  ScopedMessageBoxProvider scoped_{marshalled_};
  std::optional<std::string> chosenFile_;
  std::optional<std::string> chosenFolder_;
};

}  // namespace testing_support
