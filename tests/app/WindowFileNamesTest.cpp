// File names of any bytes in the window: images whose names are not UTF-8
// are listed, scored and reviewed; entries named like images that are none
// are named in the status bar.
#include <QImage>

#include "HistogramView.h"
#include "ImagePaths.h"
#include "WindowFixture.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class WindowFileNamesTest : public WindowTest {
 protected:
  // Whether the grid paints any of the first cell's thumbnail, rather than
  // the cell's colour alone.
  static bool GridShowsFirstThumbnail(TMainApplicationForm& window) {
    const WellRecord& well = window.Workspace().DataSet();
    const std::optional<CometCell> cell = window.Review()->Model().Cell(well, 0);
    if (!cell) return false;
    const CometRecord& comet = well.Comets[cell->record];
    const QImage grid =
        window.Review()->Grid()->Render(0, window.Review()->Model().Layout().cellHeight);
    const QColor background = ColourOfBgr(cell->colours.background);
    for (int y = 0; y < comet.ImageHeight; ++y)
      for (int x = 0; x < comet.ImageWidth; ++x)
        if (grid.pixelColor(cell->thumbnailLeft + x, cell->thumbnailTop + y) != background)
          return true;
    return false;
  }
};

// Latin-1 names ("caf\xE9.png"): the tree lists them, the folder is scored
// into their own result folders, and each image's thumbnails are shown.
TEST_F(WindowFileNamesTest, ImagesWhoseNamesAreNotUtf8AreScoredAndShown) {
  const std::string folder = images_ / "latin";
  const std::vector<std::string> fields = MakeFields(folder, 2);
  const std::vector<std::string> images = {folder + "/caf\xE9.png", folder + "/na\xEFve.bmp"};
  fs::rename(fields[0], images[0]);
  fs::rename(fields[1], images[1]);
  auto window = Start();
  window->OpenFolder(folder);
  EXPECT_EQ(window->DirTreeView()->ImagePaths(), (std::vector<std::string>{images[1], images[0]}));

  window->ThresholdBar()->setValue(40);
  window->Command("ScoreUsingCutoffMenuItem")->trigger();
  window->WaitForScoring();
  EXPECT_TRUE(boxes_.Boxes().empty());
  for (const std::string& image : images) {
    SCOPED_TRACE(FileNameOf(image));
    ASSERT_TRUE(fs::is_regular_file(DataSetPathOf(image)));
    const WellRecord well = ReadDataSet(DataSetPathOf(image));
    EXPECT_GT(well.CometCount, 0u);
    EXPECT_EQ(FilesIn(ResultFolderOf(image)).size(), 1 + 2 * well.CometCount);
  }

  // One image alone, scored again from the window, and its thumbnails.
  window->DirTreeView()->SelectImage(1);
  ASSERT_EQ(window->Workspace().ImagePath(), images[0]);
  boxes_.ScriptAnswers({kIdYes});
  Score(*window);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, "Overwrite existing data?");
  EXPECT_EQ(window->StatusText().rfind("Processed \"caf", 0), 0u) << window->StatusText();
  EXPECT_GT(window->Workspace().DataSet().CometCount, 0u);
  EXPECT_TRUE(GridShowsFirstThumbnail(*window));
}

// Links that lead nowhere or round in a loop, named like images, are left
// out of the tree and named in the status bar with the reason.
TEST_F(WindowFileNamesTest, EntriesNamedLikeImagesThatAreNoneAreNamed) {
  const std::string folder = images_ / "mixed";
  MakeFields(folder, 1);
  fs::create_symlink("missing.png", folder + "/gone.png");
  fs::create_symlink("loop.jpg", folder + "/loop.jpg");
  auto window = Start();
  window->OpenFolder(folder);
  EXPECT_EQ(window->DirTreeView()->ImageCount(), 1);
  EXPECT_EQ(window->StatusText(),
            "gone.png is skipped: a symbolic link to a file that does not exist; loop.jpg is "
            "skipped: a symbolic link that leads round in a loop");
}

}  // namespace
