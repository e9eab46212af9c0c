// Editing results in the window: the size filter, "Delete This Data", and
// undo and redo of the last grid edit.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "CometDatabase.h"
#include "CometMetrics.h"
#include "DataSetPlace.h"
#include "FilterPanel.h"
#include "ImagePaths.h"
#include "IniFile.h"
#include "RecycleBin.h"
#include "ThumbnailFiles.h"
#include "WindowFixture.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Looks for an exact match in kMetricNames; when no name matches it records a non-fatal failure
// and returns metric 0, so the test goes on and fails only on the values it then compares.
int MetricNamed(const char* name) {
  for (int m = 0; m < kMetricCount; ++m)
    if (std::strcmp(kMetricNames[m], name) == 0) return m;
  ADD_FAILURE() << name;
  return 0;
}

// A flag of each comet, in the order of their names (the window shows the
// comets sorted; the file keeps the order they were scored in).
std::vector<int> FlagsByName(const WellRecord& well,
                             const std::function<int(const CometRecord&)>& flag) {
  // Pairs sort by name first and by flag only where two names are equal, so the flags come out in
  // the window's name order whatever order the data set holds.
  std::vector<std::pair<std::string, int>> named;
  for (std::uint32_t i = 0; i < well.CometCount; ++i)
    named.emplace_back(ImageNameOf(well.Comets[i]), flag(well.Comets[i]));
  std::sort(named.begin(), named.end());
  std::vector<int> flags;
  for (const auto& [name, value] : named) flags.push_back(value);
  return flags;
}

std::vector<int> DeletedFlags(const WellRecord& well) {
  // Turned into int so the result compares directly with std::vector<int> of 0s and 1s.
  return FlagsByName(well, [](const CometRecord& c) { return int{c.Deleted}; });
}

class WindowEditingTest : public WindowTest {
 protected:
  // The window over a folder of `count` fields, the first one selected and
  // scored.
  std::unique_ptr<TMainApplicationForm> ScoredImage(std::vector<std::string>& fields,
                                                    int count = 1) {
    // The field paths go back through `fields` so each test can find every image's data set
    // afterwards.
    fields = MakeFields(images_.Path(), count);
    auto window = Start();
    window->OpenFolder(images_.Path());
    window->DirTreeView()->SelectImageNamed(FileNameOf(fields[0]));
    Score(*window);
    // Not an ASSERT: the window is still returned, but tests below pick comets 0 to 2 and the
    // middle area, which need at least three comets.
    EXPECT_GE(window->Workspace().DataSet().CometCount, 3u);
    return window;
  }
  static std::string Label(TMainApplicationForm& window) {
    // The summary line, such as "showing 0 (0.0%) of 5 data points (5 total points acquired)".
    return window.findChild<QLabel*>("DataPointsLabel")->text().toStdString();
  }
  static void Type(TMainApplicationForm& window, const char* edit, const std::string& text) {
    window.findChild<QLineEdit*>(edit)->setText(QString::fromStdString(text));
  }
  static void Click(TMainApplicationForm& window, const char* button) {
    window.findChild<QPushButton*>(button)->click();
  }
  // Undo menu item and button, Redo menu item and button.
  static std::vector<bool> UndoControls(TMainApplicationForm& window) {
    std::vector<bool> enabled;
    // The order is fixed so the result can be compared with kNoUndo, kCanUndo and kCanRedo.
    for (const char* name : {"UndoMenuItem", "UndoButton", "RedoMenuItem", "RedoButton"})
      enabled.push_back(window.Command(name)->isEnabled());
    return enabled;
  }
  // The trash holds the folder under its name, with its record.
  void ExpectInTrash(const std::string& folder) {
    const std::string name = FileNameOf(folder);
    // Checks the freedesktop.org trash layout: the moved folder under files/ with its .cdb inside,
    // and an info/ record whose Path= line holds the folder's full path.
    EXPECT_TRUE(Exists(TrashFolder() + "/files/" + name + "/" + name + ".cdb")) << name;
    const std::string info = ReadFile(TrashFolder() + "/info/" + name + ".trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=" + folder + "\n"), std::string::npos) << info;
  }
};

const std::vector<bool> kNoUndo = {false, false, false, false};
// Undo offered on both controls, Redo on neither; kCanRedo is the reverse.
const std::vector<bool> kCanUndo = {true, true, false, false};
const std::vector<bool> kCanRedo = {false, false, true, true};

TEST_F(WindowEditingTest, TheFilterPanelOpensUnderItsButtonAndReadsAsTwoRows) {
  auto window = Start();
  FilterPanel* panel = window->Filter();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(panel->title().toStdString(), "Filter");
  std::vector<std::string> texts;
  for (QLabel* label : panel->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  // In child order the labels read as two rows, "min < Comet Area < max" and "min < Comet Height <
  // max", with the edits between them.
  EXPECT_EQ(texts,
            (std::vector<std::string>{" < ", "Comet Area", " < ", " < ", "Comet Height", " < "}));
  EXPECT_EQ(panel->PreviewButton()->text().toStdString(), "Preview");
  EXPECT_EQ(panel->ApplyButton()->text().toStdString(), "Apply");
  const SizeFilterTexts defaults;
  EXPECT_EQ(panel->Texts().maxArea, defaults.maxArea);

  // Shown first so the toolbar has real geometry when the panel's place is measured.
  window->show();
  QAction* button = window->Command("FilterButton");
  button->trigger();
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(panel->isHidden());
  auto* bar = window->findChild<QToolBar*>("ViewToolBar");
  const QWidget* tool = bar->widgetForAction(button);
  ASSERT_NE(tool, nullptr);
  const QPoint left = tool->mapTo(window.get(), QPoint(0, 0));
  // The panel is centred under the tool button: a button at x 200 with width 30 and a panel 300
  // wide give 200 + 15 - 150 = 65.
  EXPECT_EQ(panel->x(), left.x() + tool->width() / 2 - panel->width() / 2);
  EXPECT_EQ(panel->y(), bar->y() + bar->height() + 1);
  // A second trigger toggles the checked button off and hides the panel again.
  button->trigger();
  EXPECT_TRUE(panel->isHidden());
}

TEST_F(WindowEditingTest, PreviewHidesAndApplyDeletesWhatLiesOutsideTheLimits) {
  std::vector<std::string> fields;
  auto window = ScoredImage(fields);
  const std::string dataSet = DataSetPathOf(fields[0]);
  const WellRecord& well = window->Workspace().DataSet();
  const std::uint32_t n = well.CometCount;
  const std::string all = std::to_string(n);
  const std::string before = ReadFile(dataSet);

  // Preview with a maximum area of 0: every comet hidden, nothing deleted
  // or written but the settings.
  Type(*window, "FilterMaxAreaEdit", "0");
  Click(*window, "PreviewFilterButton");
  EXPECT_EQ(Label(*window),
            "showing 0 (0.0%) of " + all + " data points (" + all + " total points acquired)");
  // Preview sets the limit in memory only; the file stays byte-for-byte the same, but the typed
  // text is saved to the settings at once.
  EXPECT_EQ(well.MaxCometArea, 0.0f);
  EXPECT_EQ(DeletedFlags(well), std::vector<int>(n, 0));
  EXPECT_EQ(ReadFile(dataSet), before);
  EXPECT_EQ(IniFile(SettingsFilePath()).ReadString("main", "FilterMaxAreaEdit", ""), "0");

  // Apply with the same text deletes nothing on account of the area.
  Click(*window, "ApplyFilterButton");
  // On Apply the maximum of 0 removes nothing. The stored maximum becomes 2147483648, which is
  // also the height maximum's default text at the end of this test.
  EXPECT_EQ(well.MaxCometArea, 2147483648.0f);
  EXPECT_EQ(DeletedFlags(well), std::vector<int>(n, 0));
  EXPECT_EQ(DeletedFlags(ReadDataSet(dataSet)), std::vector<int>(n, 0));
  EXPECT_EQ(ReadDataSet(dataSet).MaxCometArea, 2147483648.0f);

  // A minimum equal to the middle comet's area keeps that comet and every
  // larger one.
  const int area = MetricNamed("Comet Area");
  std::vector<float> areas;
  for (std::uint32_t i = 0; i < n; ++i) areas.push_back(well.Comets[i].Metrics[area]);
  std::vector<float> sorted = areas;
  std::sort(sorted.begin(), sorted.end());
  // Index n / 2 of the sorted areas: with 5 comets it is the third smallest, so at most the two
  // below it can be deleted. Ties with the minimum are kept, since only areas strictly below it
  // count.
  const float minimum = sorted[n / 2];
  char text[32];
  // Nine significant digits let a float round-trip through text, so the typed minimum parses back
  // to exactly the middle comet's area.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(minimum));
  Type(*window, "FilterMinAreaEdit", text);
  const std::string beforeApply = ReadFile(dataSet);
  Click(*window, "ApplyFilterButton");  // asked, answered No: nothing deleted
  EXPECT_EQ(ReadFile(dataSet), beforeApply);
  EXPECT_EQ(DeletedFlags(well), std::vector<int>(n, 0));
  boxes_.ScriptAnswers({kIdYes});
  Click(*window, "ApplyFilterButton");
  // Built from the file read back and sorted by name like DeletedFlags. The ASSERT below needs at
  // least one area strictly below the middle one.
  const std::vector<int> expected = FlagsByName(ReadDataSet(dataSet), [&](const CometRecord& c) {
    return c.Metrics[area] < minimum ? 1 : 0;
  });
  ASSERT_GT(std::count(expected.begin(), expected.end(), 1), 0);
  ASSERT_FALSE(boxes_.Boxes().empty());
  // The question counts the comets it will delete out of all, for example "Delete 2 of 5 comets in
  // 1 image?".
  EXPECT_EQ(boxes_.Boxes().back().text,
            "Delete " + std::to_string(std::count(expected.begin(), expected.end(), 1)) + " of " +
                all + " comets in 1 image?");
  EXPECT_EQ(DeletedFlags(well), expected);
  EXPECT_EQ(DeletedFlags(ReadDataSet(dataSet)), expected);
  EXPECT_EQ(IniFile(SettingsFilePath()).ReadString("main", "FilterMinAreaEdit", ""), text);

  // Undo puts the file back as it was before the Apply; Redo deletes again.
  window->Command("UndoMenuItem")->trigger();
  EXPECT_EQ(ReadFile(dataSet), beforeApply);
  EXPECT_EQ(DeletedFlags(well), std::vector<int>(n, 0));
  window->Command("RedoMenuItem")->trigger();
  EXPECT_EQ(DeletedFlags(ReadDataSet(dataSet)), expected);
  // Kept so the Redo after the refused Apply can be checked against the same bytes.
  const std::string applied = ReadFile(dataSet);

  // A write-protected data set is left as it is, and the box says why.
  window->Command("UndoMenuItem")->trigger();
  const std::string undone = ReadFile(dataSet);
  fs::permissions(dataSet, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::size_t shown = boxes_.Boxes().size();
  boxes_.ScriptAnswers({kIdYes});
  Click(*window, "ApplyFilterButton");
  EXPECT_EQ(ReadFile(dataSet), undone);
  // Masked with perms::all so only the permission bits are compared; the failed Apply must not
  // have changed them.
  EXPECT_EQ(fs::status(dataSet).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(boxes_.Boxes().size(), shown + 2);  // the question, then the error
  EXPECT_NE(boxes_.Boxes().back().text.find("permission denied"), std::string::npos)
      << boxes_.Boxes().back().text;
  // Write access is given back before Redo. That Redo still restores the applied bytes shows the
  // refused Apply left the redo step in place.
  fs::permissions(dataSet, fs::perms::owner_write, fs::perm_options::add);
  window->Command("RedoMenuItem")->trigger();
  EXPECT_EQ(ReadFile(dataSet), applied);

  // The folder, then the image again: the deletions stay.
  window->DirTreeView()->SelectRoot();
  window->DirTreeView()->SelectImageNamed(FileNameOf(fields[0]));
  EXPECT_EQ(DeletedFlags(window->Workspace().DataSet()), expected);

  // The texts as typed come back at the next start.
  window.reset();
  auto again = Start();
  const SizeFilterTexts restored = again->Filter()->Texts();
  EXPECT_EQ(restored.minArea, text);
  EXPECT_EQ(restored.maxArea, "0");
  EXPECT_EQ(restored.minHeight, "0");
  EXPECT_EQ(restored.maxHeight, "2147483648");
}

TEST_F(WindowEditingTest, UndoAndRedoFollowTheLastGridEdit) {
  std::vector<std::string> fields;
  auto window = ScoredImage(fields, 2);
  EXPECT_EQ(UndoControls(*window), kNoUndo);
  EXPECT_EQ(window->Command("UndoMenuItem")->shortcuts(),
            QList<QKeySequence>{QKeySequence("Ctrl+Z")});
  EXPECT_EQ(window->Command("RedoMenuItem")->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
  const std::string dataSet = DataSetPathOf(fields[0]);
  const std::uint32_t n = window->Workspace().DataSet().CometCount;
  std::vector<int> deleted(n, 0);

  // A deletion in the grid, then undo, redo; a second undo is not offered.
  auto edit = [&](std::uint32_t comet) {
    ASSERT_TRUE(ClickComet(*window, comet, CursorMode::kDelete));
  };
  edit(1);
  deleted = DeletedFlags(window->Workspace().DataSet());
  // Exactly one comet marked, matching the single click; the file must agree with the window.
  ASSERT_EQ(std::count(deleted.begin(), deleted.end(), 1), 1);
  EXPECT_EQ(DeletedFlags(ReadDataSet(dataSet)), deleted);
  EXPECT_EQ(UndoControls(*window), kCanUndo);
  window->Command("UndoButton")->trigger();
  EXPECT_EQ(UndoControls(*window), kCanRedo);
  EXPECT_EQ(DeletedFlags(ReadDataSet(dataSet)), std::vector<int>(n, 0));
  window->Command("UndoMenuItem")->trigger();  // disabled: nothing happens
  // Calling the handler directly is ignored too, so the check is in the handler and not only in
  // the disabled action.
  window->UndoMenuItemClick("UndoMenuItem");   // nor when called directly
  EXPECT_EQ(UndoControls(*window), kCanRedo);
  window->Command("RedoMenuItem")->trigger();
  EXPECT_EQ(UndoControls(*window), kCanUndo);
  EXPECT_EQ(DeletedFlags(ReadDataSet(dataSet)), deleted);
  EXPECT_EQ(DeletedFlags(window->Workspace().DataSet()), deleted);

  // Preview changes no comet and leaves the edit undoable; Apply is an
  // edit of its own, undone in its place.
  Click(*window, "PreviewFilterButton");
  EXPECT_EQ(UndoControls(*window), kCanUndo);
  Click(*window, "ApplyFilterButton");
  EXPECT_EQ(UndoControls(*window), kCanUndo);
  // Apply replaces the grid deletion as the single undo step; only the last edit can be undone.
  EXPECT_EQ(window->Edits().UndoAction(), CometEdits::kApplyAction);

  // Selecting another node ends it, and so does scoring again.
  edit(2);
  // Selecting another image clears the step left by the deletion just made.
  window->DirTreeView()->SelectImageNamed(FileNameOf(fields[1]));
  EXPECT_EQ(UndoControls(*window), kNoUndo);
  window->DirTreeView()->SelectImageNamed(FileNameOf(fields[0]));
  edit(0);
  // Yes is queued for the question that scoring asks here.
  boxes_.ScriptAnswers({kIdYes});
  Score(*window);
  EXPECT_EQ(UndoControls(*window), kNoUndo);
  // Scored again, the data set starts with no comet deleted, so the earlier deletion is gone with
  // its undo.
  EXPECT_EQ(DeletedFlags(window->Workspace().DataSet()),
            std::vector<int>(window->Workspace().DataSet().CometCount, 0));
}

TEST_F(WindowEditingTest, UndoOfAReScoredCometRestoresItsMeasurementAndProfile) {
  std::vector<std::string> fields;
  auto window = ScoredImage(fields);
  const WellRecord& well = window->Workspace().DataSet();
  // layout.cells holds comet indices in grid order; cells[0] is the first comet the grid shows.
  const GridLayout& layout = window->Review()->Model().Layout();
  ASSERT_FALSE(layout.cells.empty());
  // Copied, because `well` is a reference to the window's data set, which the edit changes in
  // place.
  const CometRecord before = well.Comets[layout.cells[0]];
  const std::string name = ImageNameOf(before);
  const std::string jpg = SingleImageThumbnail(DataSetPathOf(fields[0]), before, ".jpg");
  // Finds the comet by image name, because rescoring and undo may leave it at another index. On a
  // miss it records a failure and returns comet 0 so a reference can still be returned.
  auto now = [&]() -> const CometRecord& {
    for (std::uint32_t i = 0; i < well.CometCount; ++i)
      if (ImageNameOf(well.Comets[i]) == name) return well.Comets[i];
    ADD_FAILURE() << name;
    return well.Comets[0];
  };

  // Re-scored about the clicked column (the cell's middle), then undone.
  ASSERT_TRUE(ClickComet(*window, layout.cells[0], CursorMode::kManualScore));
  EXPECT_EQ(UndoControls(*window), kCanUndo);
  // The thumbnail's time after the edit; a different time after Undo shows the profile was drawn
  // again.
  const auto edited = fs::last_write_time(jpg);
  window->Command("UndoMenuItem")->trigger();
  EXPECT_EQ(UndoControls(*window), kCanRedo);
  EXPECT_EQ(now().HeadCenter, before.HeadCenter);
  // Metrics after kCometProbability must come back exactly; those up to it are not compared.
  for (int m = kCometProbability + 1; m < kMetricCount; ++m)
    EXPECT_EQ(now().Metrics[m], before.Metrics[m]) << kMetricNames[m];
  EXPECT_NE(fs::last_write_time(jpg), edited);  // the profile drawn about the old head
  // Read from disk to show that Undo wrote the old head centre to the data set, not only to
  // memory.
  const WellRecord stored = ReadDataSet(DataSetPathOf(fields[0]));
  bool found = false;
  for (std::uint32_t i = 0; i < stored.CometCount; ++i)
    if (ImageNameOf(stored.Comets[i]) == name) {
      found = true;
      EXPECT_EQ(stored.Comets[i].HeadCenter, before.HeadCenter);
    }
  EXPECT_TRUE(found);
}

TEST_F(WindowEditingTest, InAFolderUndoRestoresTheCometInItsImagesOwnDataSet) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 2);
  auto window = Start();
  window->OpenFolder(images_.Path());
  Score(*window);
  const std::uint32_t n = window->Workspace().DataSet().CometCount;
  ASSERT_GT(n, 1u);
  // Sums the deleted flags over every image's own data set, so it counts deletions wherever they
  // were written.
  auto deletedOnDisk = [&] {
    int count = 0;
    for (const std::string& field : fields)
      for (int flag : DeletedFlags(ReadDataSet(DataSetPathOf(field)))) count += flag;
    return count;
  };

  // Located before the deletion; the source image it names is what the window must show after
  // Undo.
  const std::optional<CometFiles> files =
      LocateCometFiles(window->Edits().Place(), window->Workspace().DataSet().Comets[n - 1]);
  ASSERT_TRUE(files.has_value());
  ASSERT_TRUE(ClickComet(*window, n - 1, CursorMode::kDelete));
  EXPECT_EQ(UndoControls(*window), kCanUndo);
  EXPECT_EQ(deletedOnDisk(), 1);
  window->Command("UndoMenuItem")->trigger();
  EXPECT_EQ(UndoControls(*window), kCanRedo);
  EXPECT_EQ(deletedOnDisk(), 0);
  // The comet is shown over the image it came from.
  EXPECT_EQ(window->Workspace().ImagePath(), files->sourceImage);
  EXPECT_EQ(DeletedFlags(window->Workspace().DataSet()), std::vector<int>(n, 0));

  // Opened again, the folder shows the comet restored.
  window->OpenFolder(images_.Path());
  // Opening the folder again clears the undo step.
  EXPECT_EQ(UndoControls(*window), kNoUndo);
  EXPECT_EQ(DeletedFlags(window->Workspace().DataSet()), std::vector<int>(n, 0));
}

TEST_F(WindowEditingTest, DeleteThisDataOfAnImageAsksAndMovesItsResultsToTheTrash) {
  std::vector<std::string> fields;
  auto window = ScoredImage(fields);
  // The image's results folder is its path without the extension; it holds the data set.
  const std::string results = RemoveExtension(fields[0]);
  const std::string before = ReadFile(DataSetPathOf(fields[0]));
  // An edit made first, so answering No can be shown to keep it undoable.
  ASSERT_TRUE(ClickComet(*window, 0, CursorMode::kDelete));

  // "No": nothing moves, the edit can still be undone.
  boxes_.ScriptAnswers({kIdNo});
  window->Command("DeleteThisDataMenuItem")->trigger();
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, "Delete all data for this image?\n\n" + FileNameOf(fields[0]));
  EXPECT_EQ(boxes_.Boxes()[0].caption, "Delete this data?");
  EXPECT_TRUE(Exists(DataSetPathOf(fields[0])));
  EXPECT_EQ(UndoControls(*window), kCanUndo);

  boxes_.ScriptAnswers({kIdYes});
  window->Command("DeleteThisDataMenuItem")->trigger();
  // Only the results folder leaves; the image itself stays in place.
  EXPECT_FALSE(Exists(results));
  EXPECT_TRUE(Exists(fields[0]));
  ExpectInTrash(results);
  // With its data gone, the undo step is dropped.
  EXPECT_EQ(UndoControls(*window), kNoUndo);
  // The view is refreshed: the image without data.
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);
  EXPECT_EQ(Label(*window), "showing 0 (0.0%) of 0 data points (0 total points acquired)");
  // Two boxes in all: the question answered No and the one answered Yes; nothing else is shown.
  EXPECT_EQ(boxes_.Boxes().size(), 2u);
}

TEST_F(WindowEditingTest, DeleteThisDataOfAFolderLeavesForeignSubFolders) {
  const std::vector<std::string> fields = MakeFields(images_.Path(), 2);
  // A sub-folder that belongs to no image, holding a .cdb file of its own, which the folder
  // deletion must leave alone.
  fs::create_directories(images_ / "notes");
  WriteFile(images_.Path() + "/notes/other.cdb", "kept");
  auto window = Start();
  window->OpenFolder(images_.Path());
  // Yes is queued for the question scoring the folder asks.
  boxes_.ScriptAnswers({kIdYes});
  Score(*window);
  const std::uint32_t n = window->Workspace().DataSet().CometCount;
  ASSERT_GT(n, 0u);
  const std::string all = std::to_string(n);

  boxes_.ScriptAnswers({kIdNo});
  window->Command("DeleteThisDataMenuItem")->trigger();
  EXPECT_EQ(boxes_.Boxes().back().text, "Delete all data this folder?\n\n" + images_.Path() + "/");
  EXPECT_EQ(boxes_.Boxes().back().caption, "Delete this data?");
  for (const std::string& field : fields) EXPECT_TRUE(Exists(DataSetPathOf(field))) << field;
  // After No, the data set in the window is left as it was.
  EXPECT_EQ(window->Workspace().DataSet().CometCount, n);

  boxes_.ScriptAnswers({kIdYes});
  window->Command("DeleteThisDataMenuItem")->trigger();
  for (const std::string& field : fields) {
    EXPECT_TRUE(Exists(field));
    EXPECT_FALSE(Exists(RemoveExtension(field)));
    ExpectInTrash(RemoveExtension(field));
  }
  // The foreign sub-folder's file keeps its content.
  EXPECT_EQ(ReadFile(images_.Path() + "/notes/other.cdb"), "kept");
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);

  // Opened again, the folder shows what was left: no data.
  window->OpenFolder(images_.Path());
  EXPECT_EQ(window->Workspace().DataSet().CometCount, 0u);
  EXPECT_EQ(Label(*window), "showing 0 (0.0%) of 0 data points (0 total points acquired)");
}

}  // namespace
