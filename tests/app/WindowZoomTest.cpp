// Ctrl + wheel zooms the field of view about the pointer: in the window's
// own layout (the scroll bars come and take room from the display), the
// picture point under the pointer stays under it, notch after notch.
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <cstdlib>

#include "FieldOfViewDisplay.h"
#include "WindowFixture.h"

using namespace testing_support;

namespace {

class WindowZoomTest : public WindowTest {
 protected:
  void SetUp() override {
    // A camera-sized picture: wider than the display is, and of other
    // proportions, so that the fitted picture has empty bands beside it.
    MakeFields(images_.Path(), 1, 1360, 1024);
    window_ = Start();
    window_->resize(942, 853);
    window_->show();
    window_->OpenFolder(images_.Path());
    window_->DirTreeView()->SelectImage(0);
    QApplication::processEvents();
    ASSERT_NE(window_->CurrentImage(), nullptr);
    display_ = window_->findChild<FieldOfViewDisplay*>("FieldOfViewDisplayImage");
    ASSERT_NE(display_, nullptr);
    ASSERT_EQ(display_->Picture().width(), 1360);
  }

  // One notch as the system delivers it, and the layout settled after it.
  void Notch(QPoint at, int delta) {
    QWheelEvent wheel(at, display_->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(display_, &wheel);
    QApplication::processEvents();
  }

  std::unique_ptr<TMainApplicationForm> window_;
  FieldOfViewDisplay* display_ = nullptr;
};

// Points given against the fitted picture (fractions of it, measured from
// its top-left corner), turned in and out; the zoom stays above the fitted
// view, which shows the whole picture wherever the pointer is.
TEST_F(WindowZoomTest, ThePointUnderThePointerStaysThere) {
  const struct {
    const char* where;
    double fx, fy;
  } points[] = {
      {"middle", 0.5, 0.5},         {"left edge", 0.004, 0.5},   {"right edge", 0.996, 0.4},
      {"top edge", 0.3, 0.004},     {"bottom edge", 0.7, 0.996}, {"top left", 0.01, 0.01},
      {"bottom right", 0.99, 0.99},
  };
  const int notches[] = {120, 120, 120, -120, 120, 120, -120, -120, -120};
  for (const auto& p : points) {
    SCOPED_TRACE(p.where);
    display_->Fit();
    QApplication::processEvents();
    ASSERT_FALSE(display_->Zoomed());
    const DisplayRect& fitted = display_->Dest();
    const QPoint pointer(fitted.left + static_cast<int>(p.fx * fitted.Width()),
                         fitted.top + static_cast<int>(p.fy * fitted.Height()));
    ASSERT_TRUE(display_->rect().contains(pointer));
    const PicturePoint first = display_->ToPicture(pointer);
    for (std::size_t n = 0; n < std::size(notches); ++n) {
      SCOPED_TRACE("notch " + std::to_string(n + 1));
      const PicturePoint before = display_->ToPicture(pointer);
      const int widthBefore = display_->Dest().Width();
      Notch(pointer, notches[n]);
      ASSERT_TRUE(display_->Zoomed());
      const PicturePoint after = display_->ToPicture(pointer);
      // Within a pixel: of the picture, or of the screen where one screen
      // pixel shows more than one of the picture's.
      const int shown = std::min(widthBefore, display_->Dest().Width());
      const int pixel = std::max(1, (1360 + shown - 1) / shown);
      EXPECT_LE(std::abs(after.x - before.x), pixel) << before.x << " -> " << after.x;
      EXPECT_LE(std::abs(after.y - before.y), pixel) << before.y << " -> " << after.y;
      // Nor does it wander over many notches.
      EXPECT_LE(std::abs(after.x - first.x), pixel) << first.x << " -> " << after.x;
      EXPECT_LE(std::abs(after.y - first.y), pixel) << first.y << " -> " << after.y;
    }
  }
}

}  // namespace
