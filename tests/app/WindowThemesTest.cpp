// The review area's pictures under a dark desktop theme: the histogram
// and the comet grid lie on the palette's window colour, the bars and the
// cells keep their band colours.
#include <set>

#include "CometGridView.h"
#include "HistogramView.h"
#include "ReviewModel.h"
#include "WindowFixture.h"

using namespace testing_support;

namespace {

class WindowThemesTest : public WindowTest {
 protected:
  // Every pixel of the histogram is the background or its column's band
  // colour from the plan, the bars as tall as planned.
  static void ExpectHistogramOn(TMainApplicationForm& window, QRgb background) {
    const QImage& picture = window.Review()->Histogram()->Picture();
    ASSERT_FALSE(picture.isNull());
    const HistogramPicture plan = window.Review()->Model().Histogram(
        const_cast<WellRecord&>(window.Workspace().DataSet()), "100", picture.height());
    ASSERT_EQ(picture.width(), plan.width);
    const std::set<std::uint32_t> bands{0x000000, 0x000080, 0x00DDDD, 0x008000};
    int bars = 0;
    for (int i = 0; i < plan.width; ++i) {
      EXPECT_TRUE(bands.count(plan.colours[i])) << "bucket " << i;
      bars += plan.heights[i] > 0 ? 1 : 0;
      for (int y = 0; y < plan.height; ++y) {
        const bool bar = y >= plan.height - plan.heights[i];
        ASSERT_EQ(picture.pixel(i, y), bar ? ColourOfBgr(plan.colours[i]).rgb() : background)
            << "bucket " << i << ", row " << y;
      }
    }
    EXPECT_GT(bars, 3);
  }
};

TEST_F(WindowThemesTest, TheHistogramLiesOnTheDarkWindowColour) {
  MakeFields(images_.Path(), 3);
  auto window = Start();
  window->CreatePreferences();
  window->OpenFolder(images_.Path());
  Score(*window);
  ASSERT_GT(window->Workspace().DataSet().CometCount, 10u);
  const QRgb light = QApplication::palette().window().color().rgb();
  ExpectHistogramOn(*window, light);
  {
    // The theme changes under the window: the histogram follows at once.
    ScopedDarkPalette dark;
    ASSERT_NE(ScopedDarkPalette::Window(), light);
    ExpectHistogramOn(*window, ScopedDarkPalette::Window());
    // And a histogram drawn under it lies on it too.
    window->Review()->DrawHistogram();
    ExpectHistogramOn(*window, ScopedDarkPalette::Window());
  }
  ExpectHistogramOn(*window, light);
}

}  // namespace

namespace {

// Where no cell lies the grid shows the window colour of the theme in
// force; the cells keep their band colours.
TEST_F(WindowThemesTest, TheGridLiesOnTheWindowColour) {
  MakeFields(images_.Path(), 3);
  auto window = Start();
  window->CreatePreferences();
  window->resize(1200, 800);
  window->show();
  window->OpenFolder(images_.Path());
  Score(*window);
  const GridLayout& layout = window->Review()->Model().Layout();
  ASSERT_GT(layout.cellHeight, 0);
  CometGridView* grid = window->Review()->Grid();
  const auto expect = [&](QRgb background) {
    const QImage band = grid->Render(0, layout.cellHeight);
    const CometCell first = *window->Review()->Model().Cell(window->Workspace().DataSet(), 0);
    EXPECT_EQ(band.pixel(first.rect.left + 1, first.rect.bottom - 2),
              ColourOfBgr(first.colours.background).rgb());
    // Where no cell lies (below the last row) the background shows.
    const QImage below = grid->Render(layout.PictureHeight(), layout.PictureHeight() + 8);
    EXPECT_EQ(below.pixel(2, 2), background);
    EXPECT_EQ(below.pixel(below.width() - 1, 7), background);
  };
  const QRgb light = QApplication::palette().window().color().rgb();
  expect(light);
  ScopedDarkPalette dark;
  expect(ScopedDarkPalette::Window());
}

}  // namespace
