// Opening files and folders in the window, the tree and the folder summary.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "CometDatabase.h"
#include "DataSets.h"
#include "FieldImageLoader.h"
#include "ImagePaths.h"
#include "ProgressPanelWidget.h"
#include "WindowFixture.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Adds three helpers to WindowTest. One writes a scored data set beside an image. One tells
// whether a picture has any non-black pixel. One reads the data-points label the window last
// wrote.
class WindowBrowsingTest : public WindowTest {
 protected:
  // A data set of `comets` comets for the image, as scoring would leave it.
  void WriteDataSet(const std::string& image, std::uint32_t comets) {
    WellRecord well;
    // The record starts fresh for the image's file name. Only the first `comets` entries are
    // filled, and CometCount is set after the loop, so it always matches the entries written.
    MakeFreshDataSet(well, FileNameOf(image));
    for (std::uint32_t i = 0; i < comets; ++i) {
      well.Comets[i].Version = kDatabaseVersion;
      well.Comets[i].RecordType = kCometDataSet;
      well.Comets[i].Included = 1;
      // Metrics[3] runs 1..n over the comets. The tests below expect the summary's MaxValue[5] to
      // equal the largest n written, for example 5000 for counts {5000, 5000}.
      well.Comets[i].Metrics[3] = static_cast<float>(i + 1);
    }
    well.CometCount = comets;
    // The data set's folder is made first, because its path may lie in a folder that does not
    // exist yet. An ASSERT failing here ends only this helper, not the calling test.
    ASSERT_TRUE(MakeFolders(FolderOf(DataSetPathOf(image))));
    ASSERT_TRUE(Zelcor_WriteToDB(DataSetPathOf(image), well));
  }
  // Returns true at the first pixel that is not pure black. An empty image has no pixels, so it
  // returns false.
  static bool AnyLit(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
    return false;
  }
  std::string Label(TMainApplicationForm& window) {
    return window.findChild<QLabel*>("DataPointsLabel")->text().toStdString();
  }
};

TEST_F(WindowBrowsingTest, OpenFolderListsTheImagesAndSummarisesThem) {
  // Three 64 x 48 fields, plus three extra files: a .png that is not a picture, a copy of the
  // third field under an upper-case extension, and a text file.
  const std::vector<std::string> fields = MakeFields(images_.Path(), 3, 64, 48);
  WriteFile(images_ / "broken.png", "not a picture");
  WriteFile(images_ / "late.JPEG", ReadFile(fields[2]));
  WriteFile(images_ / "notes.txt", "x");
  // Data sets of 10 and 7 comets on the first and third fields, so the folder summary expects 10 +
  // 7 = 17.
  WriteDataSet(fields[0], 10);
  WriteDataSet(fields[2], 7);
  auto window = Start();
  // Set before triggering, so the Open Folder command gets this path as its answer.
  chosenFolder_ = images_.Path();
  {
    // The trace log lives only for this block, so only the open command's messages are searched.
    // The expected entry carries the folder with a trailing slash and level 0.
    ScopedTraceLog log;
    window->Command("OpenFolderMenuItem")->trigger();
    const auto messages = log.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "entering TMainApplicationForm::DirTreeViewChange(" + images_.Path() +
                            "/, 0)..."),
              messages.end());
  }
  // The tree holds one top-level node for the folder, with the images as its children.
  ImageBrowser* tree = window->DirTreeView();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->Folder(), images_.Path() + "/");
  std::vector<std::string> names;
  for (int i = 0; i < tree->ImageCount(); ++i)
    names.push_back(tree->topLevelItem(0)->child(i)->text(0).toStdString());
  // The expected order puts field1.bmp before broken.png, so it is not plain name order. notes.txt
  // is absent while late.JPEG is present, so an upper-case extension still counts as an image.
  EXPECT_EQ(names, (std::vector<std::string>{"field1.bmp", "broken.png", "field0.png", "field2.jpg",
                                             "late.JPEG"}));
  // One icon for all the images' nodes: a folder of thousands holds one
  // icon's pixels.
  for (int i = 1; i < tree->ImageCount(); ++i)
    EXPECT_EQ(tree->topLevelItem(0)->child(i)->icon(0).cacheKey(),
              tree->topLevelItem(0)->child(0)->icon(0).cacheKey());
  // Equal cache keys would also hold for icons that are all null, so this checks that the shared
  // icon is real.
  EXPECT_FALSE(tree->topLevelItem(0)->child(0)->icon(0).isNull());
  // Level 0 is the folder node, so after opening, the folder summary is what is on view.
  EXPECT_EQ(tree->SelectedLevel(), 0);
  // The summary: both data sets, over a black 640 x 480 picture.
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 17u);
  // All 17 comets are kept, so the share reads 100.0%.
  EXPECT_EQ(Label(*window), "showing 17 (100.0%) of 17 data points (17 total points acquired)");
  ASSERT_NE(window->CurrentImage(), nullptr);
  // The summary shows a 640 x 480 picture, not one of the 64 x 48 fields.
  EXPECT_EQ(window->DisplayBitmap().image.width(), 640);
  EXPECT_EQ(window->DisplayBitmap().image.height(), 480);
  EXPECT_FALSE(AnyLit(window->DisplayBitmap().image));
  EXPECT_TRUE(window->ProgressPanel()->isHidden());

  // Selecting an image loads it and its data set; the second has none.
  tree->SelectImage(2);
  // Index 2 is field0.png in the listed order. It is the field with the 10-comet data set, and its
  // bitmap is 64 pixels wide.
  ASSERT_NE(window->CurrentImage(), nullptr);
  EXPECT_EQ(window->CurrentImage()->Bitmap.bmWidth, 64);
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 10u);
  EXPECT_EQ(window->Workspace().DataSetPath(), DataSetPathOf(fields[0]));
  // Index 0 is field1.bmp, which has no data set. The workspace then holds an empty one named
  // after the image, and the label shows 0 of 0 as 0.0%.
  tree->SelectImage(0);
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);
  EXPECT_EQ(WellNameOf(window->Workspace().DataSet()), "field1.bmp");
  EXPECT_EQ(Label(*window), "showing 0 (0.0%) of 0 data points (0 total points acquired)");
}

// The status bar says what is on view: an image's name and size, then,
// with the folder selected, the folder, no longer the image shown before.
TEST_F(WindowBrowsingTest, TheStatusBarNamesWhatIsOnView) {
  MakeFields(images_.Path(), 2, 64, 48);
  auto window = Start();
  window->OpenFolder(images_.Path());
  // Selecting an image puts its name and pixel size in the status bar.
  window->DirTreeView()->SelectImage(1);
  EXPECT_EQ(window->StatusText(), window->DirTreeView()->SelectedText() + ": 64 x 48 pixels");
  // Selecting the root swaps the status for the folder path and its image count.
  window->DirTreeView()->SelectRoot();
  EXPECT_EQ(window->StatusText(), images_.Path() + "/: 2 images");
}

// Names too long for the tree show whole as tool tips: an image's file
// name, the folder's full path (however the folder was named).
TEST_F(WindowBrowsingTest, NodesShowTheirWholeNamesAsToolTips) {
  // This name is far wider than the tree at 220 pixels, so its node's text is cut off on screen.
  const std::string longName =
      "slide 12 well B7 field 0003 of the second irradiated sample, exposure 400 ms.bmp";
  MakeFields(images_.Path(), 1, 64, 48);
  // field0.png is renamed to a.png, so the folder holds exactly two images, a.png and the
  // long-named bitmap, matching the child count of 2.
  std::filesystem::rename(images_ / "field0.png", images_ / "a.png");
  BitmapImageClass image(64, 48, 8);
  ASSERT_TRUE(image.SaveToFile(images_ / longName));
  std::filesystem::create_directories(images_ / "sub");
  // Two ways to open the folder: the Open Folder command, and command-line paths that pass through
  // sub/../. In both, the root's text keeps the path as given, while its tool tip is the folder's
  // plain path.
  const struct {
    const char* opened;
    std::vector<std::string> arguments;
    std::string rootText;
  } cases[] = {
      {"Open Folder", {}, images_.Path() + "/"},
      {"command line",
       {images_ / "sub/../a.png", images_ / "sub/../" + longName},
       images_.Path() + "/sub/../"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    auto window = Start(c.arguments);
    // Only the Open Folder case opens here; in the other case Start opens the folder from its
    // arguments.
    if (c.arguments.empty()) window->OpenFolder(images_.Path());
    ImageBrowser* tree = window->DirTreeView();
    // The window is sized and shown, so the layout gives real item rectangles to measure.
    window->resize(942, 853);
    window->show();
    tree->resize(220, tree->height());  // narrower than the long name
    // Lets the resize and show take effect before any geometry is read.
    QApplication::processEvents();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), c.rootText);
    EXPECT_EQ(root->toolTip(0).toStdString(), images_.Path() + "/");
    ASSERT_EQ(root->childCount(), 2);
    for (int i = 0; i < root->childCount(); ++i)
      EXPECT_EQ(root->child(i)->toolTip(0), root->child(i)->text(0));
    const auto named =
        tree->findItems(QString::fromStdString(longName), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(named.size(), 1);
    QTreeWidgetItem* shortened = named[0];
    const QRect shown = tree->visualItemRect(shortened);
    // The item's visible right edge falls short of the text's full width, which confirms the name
    // is cut off before its tool tip is checked.
    EXPECT_LT(shown.right(), tree->fontMetrics().horizontalAdvance(shortened->text(0)));
    // Resting the pointer on it shows the whole name.
    QHelpEvent rest(QEvent::ToolTip, shown.center(), tree->viewport()->mapToGlobal(shown.center()));
    QApplication::sendEvent(tree->viewport(), &rest);
    EXPECT_EQ(QToolTip::text().toStdString(), longName);
    // Hiding the tip keeps it from carrying over into the next case.
    QToolTip::hideText();
  }
}

TEST_F(WindowBrowsingTest, TheFolderSummaryHoldsEveryCometOfItsImages) {
  struct Case {
    std::vector<std::uint32_t> counts;
    std::uint32_t summary;
  };
  // 5000 + 3192 reaches exactly 8192, and the third image's 100 comets must still be added, giving
  // 8292.
  const Case cases[] = {
      {{5000, 5000}, 10000},      // past what one image's data set may hold
      {{5000, 3192, 100}, 8292},  // past 8192, and later images still count
  };
  for (const Case& c : cases) {
    // Each case gets its own temporary folder, so one case's images never add to the next case's
    // summary.
    TempDir folder;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      // The images are 8 x 8, since only the comet counts matter.
      BitmapImageClass image(8, 8, 8);
      fields.push_back(folder / ("img" + std::to_string(i) + ".bmp"));
      ASSERT_TRUE(image.SaveToFile(fields.back()));
      WriteDataSet(fields.back(), c.counts[i]);
    }
    auto window = Start();
    window->OpenFolder(folder.Path());
    // c.counts[1] goes into the failure message to tell the two cases apart.
    EXPECT_EQ(window->Workspace().DataSet().CometCount, c.summary) << c.counts[1];
    // The statistics cover the comets taken: Comet Area runs 1..n per image.
    EXPECT_EQ(window->Workspace().DataSet().MaxValue[5], 5000.0f);
    const std::string n = std::to_string(c.summary);
    EXPECT_EQ(Label(*window), "showing " + n + " (100.0%) of " + n + " data points (" + n +
                                  " total points acquired)");
  }
}

TEST_F(WindowBrowsingTest, ADataSetCutOffIsShownAsFarAsItGoesAndSaidSo) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 1, 64, 48);
  std::string cut = DataSetBytes(FileNameOf(fields[0]), 10, 10);
  // The bytes are cut to the header plus 4 comet records. The expected message speaks of 4 of 10,
  // so the header still claims 10 comets.
  cut.resize(kWellHeaderBytes + 4 * kCometRecordBytes);
  ASSERT_TRUE(MakeFolders(FolderOf(DataSetPathOf(fields[0]))));
  WriteFile(DataSetPathOf(fields[0]), cut);
  const std::string said =
      DataSetPathOf(fields[0]) + " is cut off after 4 of its 10 comets; the 4 it holds are counted";
  auto window = Start({fields[0]});
  // The same file is read two ways, as the selected image's data set and inside the folder
  // summary. Both must count the 4 records, with a largest metric of 4.
  for (bool summary : {false, true}) {
    if (summary)
      window->DirTreeView()->SelectRoot();
    else
      window->DirTreeView()->SelectImage(0);
    EXPECT_EQ(window->Workspace().DataSet().CometCount, 4u) << summary;
    EXPECT_EQ(window->Workspace().DataSet().MaxValue[5], 4.0f) << summary;
    // The status must name the file and how far it goes in both views.
    EXPECT_NE(window->StatusText().find(said), std::string::npos) << window->StatusText();
  }
}

TEST_F(WindowBrowsingTest, AnUndecodableImageSaysWhyAndLeavesNoImage) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 1, 64, 48);
  // A PNG signature followed by junk: the file looks like a PNG by its first bytes but cannot be
  // decoded.
  WriteFile(images_ / "broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
  auto window = Start({fields[0]});
  ImageBrowser* tree = window->DirTreeView();
  // broken.png is at index 0 and field0.png at index 1.
  ASSERT_EQ(tree->ImageCount(), 2);
  tree->SelectImage(1);  // field0.png
  ASSERT_NE(window->CurrentImage(), nullptr);
  EXPECT_TRUE(AnyLit(window->DisplayBitmap().image));
  // The log starts after the good load, so any ERROR line comes from the broken image.
  ScopedTraceLog log;
  tree->SelectImage(0);  // broken.png
  EXPECT_EQ(window->CurrentImage(), nullptr);
  EXPECT_NE(window->StatusText().find("broken.png"), std::string::npos) << window->StatusText();
  // rfind(prefix, 0) == 0 means the status text starts with the prefix; the decoder's reason
  // follows the colon.
  EXPECT_EQ(window->StatusText().rfind("Cannot read the image " + images_ / "broken.png" + ": ", 0),
            0u)
      << window->StatusText();
  // The display is cleared rather than left showing field0's picture.
  EXPECT_FALSE(AnyLit(window->DisplayBitmap().image));  // nothing stale
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);
  bool error = false;
  // Any message that begins with "ERROR" counts.
  for (const std::string& m : log.Messages()) error |= m.rfind("ERROR", 0) == 0;
  EXPECT_TRUE(error);
  // The window goes on: the good image loads again.
  tree->SelectImage(1);
  EXPECT_NE(window->CurrentImage(), nullptr);
}

TEST_F(WindowBrowsingTest, AForeignDataSetIsReportedAndNotShown) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 1, 64, 48);
  ASSERT_TRUE(MakeFolders(FolderOf(DataSetPathOf(fields[0]))));
  // 900 'x' bytes sit where the image's data set belongs; the program cannot read them as a data
  // set.
  WriteFile(DataSetPathOf(fields[0]), std::string(900, 'x'));
  auto window = Start();
  chosenFile_ = fields[0];
  window->Command("OpenFileButton")->trigger();
  ASSERT_NE(window->CurrentImage(), nullptr);
  // The image still loads, but with an empty data set.
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);
  EXPECT_NE(window->StatusText().find("cannot be read"), std::string::npos) << window->StatusText();
  // Loading neither rewrites nor removes the unreadable file.
  EXPECT_EQ(ReadFile(DataSetPathOf(fields[0])), std::string(900, 'x'));  // left as it was
}

TEST_F(WindowBrowsingTest, OpenFileShowsTheFileAloneAndCancelChangesNothing) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 2, 64, 48);
  WriteDataSet(fields[1], 4);
  auto window = Start();
  chosenFile_ = fields[1];
  // The tree roots at the file's folder but lists only that one image, even though the folder
  // holds two.
  window->Command("OpenFileMenuItem")->trigger();
  ImageBrowser* tree = window->DirTreeView();
  EXPECT_EQ(tree->Folder(), images_.Path() + "/");
  ASSERT_EQ(tree->ImageCount(), 1);
  EXPECT_EQ(tree->SelectedText(), "field1.bmp");
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 4u);
  EXPECT_EQ(window->Workspace().ImagePath(), fields[1]);

  // With no chosen file, the command ends with an ABORTED trace and leaves the tree and workspace
  // as they were.
  chosenFile_.reset();
  ScopedTraceLog log;
  window->Command("OpenFileMenuItem")->trigger();
  const auto messages = log.Messages();
  ASSERT_FALSE(messages.empty());
  // The trace format has two spaces after "exiting".
  EXPECT_EQ(messages.back(), "exiting  TMainApplicationForm::OpenFileMenuItemClick(ABORTED)...");
  EXPECT_EQ(tree->SelectedText(), "field1.bmp");
  EXPECT_EQ(window->Workspace().ImagePath(), fields[1]);

  chosenFolder_.reset();
  // The button's trace names OpenFolderMenuItemClick, so the button runs the menu item's handler;
  // the earlier file-only tree stays.
  window->Command("OpenFolderButton")->trigger();
  EXPECT_EQ(log.Messages().back(),
            "exiting  TMainApplicationForm::OpenFolderMenuItemClick(ABORTED)...");
  EXPECT_EQ(tree->ImageCount(), 1);
}

// Every file dialog starts in the folder of the data set on view: the
// opened folder, or the folder of the opened image; with nothing open, in
// the dialog's own choice. (Each dialog is cancelled here.)
TEST_F(WindowBrowsingTest, FileDialogsStartInTheFolderOfTheDataSetOnView) {
  const std::string slide = images_ / "slide.2";
  const std::string run = images_ / "run.1";
  MakeFields(slide, 2, 64, 48);
  // Two folders: slide holds two images and run holds one, whose path is kept for opening.
  const std::vector<std::string> image = MakeFields(run, 1, 64, 48);
  auto window = Start();
  window->CreatePreferences();
  std::vector<std::pair<std::string, std::string>> asked;
  // Each recorder notes which dialog was asked and its start folder, then answers nothing, so
  // every command sees a cancel.
  auto recording = [&asked](const char* which) -> PathQuestion {
    return [&asked, which](QWidget*, const std::string& start) {
      asked.emplace_back(which, start);
      return std::optional<std::string>();
    };
  };
  PathChooser chooser;
  chooser.file = recording("file");
  chooser.folder = recording("folder");
  chooser.spreadsheet = recording("spreadsheet");
  chooser.bitmap = recording("bitmap");
  window->SetPathChooser(chooser);
  // Triggers the four commands in order and returns only the questions asked during this call.
  auto askAll = [&] {
    asked.clear();
    for (const char* command :
         {"OpenFileMenuItem", "OpenFolderMenuItem", "SaveAsSpreadsheetMenuItem", "SaveBMP"})
      window->Command(command)->trigger();
    return asked;
  };
  using Asked = std::vector<std::pair<std::string, std::string>>;
  // The save commands ask nothing before there is something to save.
  EXPECT_EQ(askAll(), (Asked{{"file", ""}, {"folder", ""}}));
  window->OpenFolder(slide);
  // The loop alone would pass on an empty list, so the check that at least two dialogs asked comes
  // right after it.
  for (const auto& [which, start] : askAll()) EXPECT_EQ(start, slide + "/") << which;
  EXPECT_GE(asked.size(), 2u);
  // Opening an image from run moves every start folder to run/. There is now something to save, so
  // all four commands ask.
  window->OpenFile(image[0]);
  ASSERT_NE(window->CurrentImage(), nullptr);
  EXPECT_EQ(askAll(), (Asked{{"file", run + "/"},
                             {"folder", run + "/"},
                             {"spreadsheet", run + "/"},
                             {"bitmap", run + "/"}}));
}

// The real open dialogs: they start in the folder given; Open File offers
// every image the program reads under "All images", first.
TEST_F(WindowBrowsingTest, OpenDialogsStartThereAndOfferAllImagesFirst) {
  const std::string start = images_ / "run.1";
  fs::create_directories(start);
  const std::vector<std::string> names = {"a.bmp", "b.JPG",  "c.jpeg",   "d.PNG",
                                          "e.tif", "f.TIFF", "notes.txt"};
  // Whether a name filter "Title (*.a *.b)" shows a file (letter case counts,
  // as in the dialog).
  auto shows = [](const QString& filter, const std::string& name) {
    // Takes the text between the first '(' and the next ')'. It splits that text on spaces and
    // matches each pattern as a case-sensitive wildcard.
    const QString inside = filter.section('(', 1).section(')', 0, 0);
    for (const QString& pattern : inside.split(' ', Qt::SkipEmptyParts))
      if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive)
              .match(QString::fromStdString(name))
              .hasMatch())
        return true;
    return false;
  };
  // These are the real dialogs, not recorders.
  const PathChooser dialogs = DialogPathChooser();
  const struct {
    PathQuestion chooser;
    QString title;
  } cases[] = {{dialogs.file, "Load Image from File"}, {dialogs.folder, "Load Folder of Images"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    bool seen = false;
    // The callback checks the dialog once it opens and sets `seen`; the chooser is then expected
    // to return nullopt.
    WhenFileDialogOpens(seen, [&](QFileDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), c.title);
      EXPECT_EQ(dialog.directory().absolutePath().toStdString(), start);
      if (c.title == "Load Image from File") {
        const QStringList filters = dialog.nameFilters();
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_TRUE(filters.front().startsWith("All images (")) << filters.front().toStdString();
        // What the first filter shows, the program reads, and the other way round.
        for (const std::string& name : names)
          EXPECT_EQ(shows(filters.front(), name), IsFieldImageName(name)) << name;
      }
    });
    // The start folder is passed with a trailing slash, while the dialog's directory is compared
    // without one.
    EXPECT_EQ(c.chooser(nullptr, start + "/"), std::nullopt);
    EXPECT_TRUE(seen);
  }
}

TEST_F(WindowBrowsingTest, AClickOnTheSelectedImageLoadsItAgain) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 1, 64, 48);
  auto window = Start();
  window->OpenFile(fields[0]);
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);
  // The data set appears only after the load, so a count of 3 can come only from loading again.
  WriteDataSet(fields[0], 3);  // scored elsewhere meanwhile
  // The signal is emitted directly, as a click on the already selected node would emit it.
  emit window->DirTreeView()->SelectedNodeClicked();
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 3u);
}

TEST_F(WindowBrowsingTest, DroppingAFolderOrAnImageOpensIt) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 2, 64, 48);
  auto window = Start();
  window->show();
  // Sends a drag-enter and, only if it is accepted, a drop. It returns whether the drag was
  // accepted, so a refused file never reaches the drop.
  auto drop = [&](const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    const bool accepted = enter.isAccepted();
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    if (accepted) QCoreApplication::sendEvent(window.get(), &dropped);
    return accepted;
  };
  ASSERT_TRUE(drop(images_.Path()));
  EXPECT_EQ(window->DirTreeView()->ImageCount(), 2);
  // A dropped folder opens with its root node selected.
  EXPECT_EQ(window->DirTreeView()->SelectedLevel(), 0);
  ASSERT_TRUE(drop(fields[0]));
  // A dropped image opens alone: one image in the tree.
  EXPECT_EQ(window->DirTreeView()->ImageCount(), 1);
  EXPECT_EQ(window->Workspace().ImagePath(), fields[0]);
  ASSERT_NE(window->CurrentImage(), nullptr);
  WriteFile(images_ / "notes.txt", "x");
  // A text file is refused at drag-enter, and the image on view stays.
  EXPECT_FALSE(drop(images_ / "notes.txt"));
  EXPECT_EQ(window->Workspace().ImagePath(), fields[0]);
}

}  // namespace
