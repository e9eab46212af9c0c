// Runs that were killed while they swapped an image's results, runs that
// meet on one image, and writes that fail for many comets at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "ScoringWorkspace.h"
#include "StagingFolders.h"
#include "SystemInfo.h"
#include "TestSupport.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class InterruptedRunTest : public ::testing::Test {
 protected:
  void SetUp() override { Draw(3); }

  // The field: `comets` bright squares.
  void Draw(int comets) {
    std::vector<std::array<int, 4>> boxes;
    for (int i = 0; i < comets; ++i) boxes.push_back({30 + 80 * i, 100, 30, 30});
    ASSERT_TRUE(Squares(400, 300, boxes).SaveToFile(image_));
  }
  struct Outcome {
    ScoreOutcome outcome;
    std::string message;
  };
  // Scores the field; `midway` runs once, after its first comet.
  Outcome Score(const std::function<void()>& midway = {}) {
    ScoringWorkspace w;
    EXPECT_TRUE(w.SelectImage(image_));
    bool ran = false;
    w.onFeature = [&](int, int) {
      if (midway && !ran) midway();
      ran = true;
    };
    const ScoreOutcome outcome = w.ScoreSelectedImageUsingCutoff(100, false);
    return {outcome, w.Message()};
  }
  // The comet count of the data set in the result folder, if it reads.
  std::optional<std::uint32_t> StoredComets() {
    WellRecord well;
    if (!Zelcor_ReadFromDB(results_ + "/field.cdb", well)) return std::nullopt;
    return well.CometCount;
  }
  // Marks a folder as a staging folder of process `pid` of this computer.
  static void Mark(const std::string& folder, long pid) {
    WriteFile(folder + "/.strandex-staging",
              std::to_string(pid) + " " + GetComputerNameString() + "\n");
  }
  // The number of a process that has ended.
  static long GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
  }
  // What lies beside the image and its result folder.
  std::vector<std::string> Beside() {
    std::vector<std::string> names;
    for (const std::string& name : FilesIn(dir_.Path()))
      if (name != "field.bmp" && name != "field") names.push_back(name);
    return names;
  }
  std::vector<std::string> Trashed() { return FilesIn(data_ / "Trash/files"); }

  TempDir dir_;
  TempDir data_;
  ScopedEnv trash_{"XDG_DATA_HOME", data_.Path().c_str()};
  RecordingMessageBoxProvider boxes_;
  ScopedMessageBoxProvider scoped_{boxes_};
  const std::string image_ = dir_ / "field.bmp";
  const std::string results_ = dir_ / "field";
};

// A run killed between setting the old results (3 comets) aside and moving
// the new ones (4 comets) in: the newer complete set goes back in place
// when the image is next loaded, and says so; an incomplete one never does,
// and folders of live runs or without our marker are not touched.
TEST_F(InterruptedRunTest, TheNewerCompleteResultsGoBackInPlace) {
  struct Case {
    const char* name;
    bool newComplete;
    bool marked;
    bool alive;
    std::optional<std::uint32_t> restored;  // comets of the results put back
  };
  for (const Case& c : std::vector<Case>{{"both complete", true, true, false, 4},
                                         {"new ones incomplete", false, true, false, 3},
                                         {"run alive", true, true, true, std::nullopt},
                                         {"not ours", true, false, false, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    fs::remove_all(data_.Path());
    Draw(3);
    ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
    fs::rename(results_, dir_ / "field.scoring-Old001");
    Draw(4);
    ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
    fs::rename(results_, dir_ / "field.scoring-New001");
    fs::last_write_time(dir_ / "field.scoring-Old001/field.cdb",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    if (!c.newComplete) {
      for (const std::string& name : FilesIn(dir_ / "field.scoring-New001"))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg") {
          fs::remove(dir_ / ("field.scoring-New001/" + name));
          break;
        }
    }
    const long pid = c.alive ? static_cast<long>(getppid()) : GonePid();
    for (const char* folder : {"field.scoring-Old001", "field.scoring-New001"})
      if (c.marked) Mark(dir_ / folder, pid);

    ScoringWorkspace w;
    ASSERT_TRUE(w.SelectImage(image_));
    if (!c.restored) {
      EXPECT_FALSE(Exists(results_));
      EXPECT_EQ(w.Message(), "");
      EXPECT_EQ(Beside(),
                (std::vector<std::string>{"field.scoring-New001", "field.scoring-Old001"}));
      continue;
    }
    EXPECT_EQ(w.Message(), "the results of field.bmp were restored from an interrupted run");
    EXPECT_EQ(w.DataSet().CometCount, *c.restored);
    EXPECT_EQ(StoredComets(), c.restored);
    EXPECT_FALSE(Exists(results_ + "/.strandex-staging"));
    if (c.newComplete) {
      // The older set went to the trash, as the run would have sent it.
      EXPECT_EQ(Beside(), std::vector<std::string>{});
      EXPECT_EQ(Trashed(), std::vector<std::string>{"field"});
    } else {
      // The half-written set is left to the next scoring's clean-up.
      EXPECT_EQ(Beside(), std::vector<std::string>{"field.scoring-New001"});
      ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
      EXPECT_EQ(Beside(), std::vector<std::string>{});
    }
  }
}

// A run killed just before setting the results aside, or just after moving
// them in, left its marker in them: a gone run's marker is dropped on the
// next load, a live run's stays.
TEST_F(InterruptedRunTest, AGoneRunsMarkerInTheResultsIsDropped) {
  ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
  for (const auto& [pid, stays] : std::vector<std::pair<long, bool>>{
           {static_cast<long>(getppid()), true}, {GonePid(), false}}) {
    Mark(results_, pid);
    ScoringWorkspace w;
    ASSERT_TRUE(w.SelectImage(image_));
    EXPECT_EQ(Exists(results_ + "/.strandex-staging"), stays) << pid;
    EXPECT_EQ(w.Message(), "");
    EXPECT_EQ(w.DataSet().CometCount, 3u);
  }
}

// Two runs on one image: the one that finds its image's results taken aside
// by a live run, or put in place by one, leaves the image to that run and
// says so. Results removed by hand (no live run) are simply written anew.
TEST_F(InterruptedRunTest, ARunThatMeetsAnotherLeavesTheImageToIt) {
  struct Case {
    const char* name;
    bool scoredBefore;
    std::function<void(const std::string&)> other;  // what the other run does midway
    bool collides;
  };
  const long alive = static_cast<long>(getppid());
  const std::vector<Case> cases{
      {"results set aside by another run", true,
       [&](const std::string& results) {
         fs::rename(results, results + ".scoring-Other1");
         Mark(results + ".scoring-Other1", alive);
       },
       true},
      {"results put in place by another run", false,
       [](const std::string& results) {
         fs::create_directories(results);
         WriteFile(results + "/theirs.txt", "theirs");
       },
       true},
      {"results removed by hand", true, [](const std::string& results) { fs::remove_all(results); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    Draw(3);
    if (c.scoredBefore) {
      ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
    }
    const Outcome run = Score([&] { c.other(results_); });
    if (!c.collides) {
      EXPECT_EQ(run.outcome, ScoreOutcome::kScored) << run.message;
      EXPECT_EQ(StoredComets(), 3u);
      EXPECT_EQ(Beside(), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(run.outcome, ScoreOutcome::kFailed);
    EXPECT_EQ(run.message, "another run is scoring field.bmp; its results were left to that run");
    // What the other run has is as it left it; nothing of this run stays.
    if (c.scoredBefore) {
      EXPECT_FALSE(Exists(results_));
      EXPECT_EQ(Beside(), std::vector<std::string>{"field.scoring-Other1"});
    } else {
      EXPECT_EQ(FilesIn(results_), std::vector<std::string>{"theirs.txt"});
      EXPECT_EQ(Beside(), std::vector<std::string>{});
    }
  }
}

// Thumbnails that cannot be written (files may grow no larger than 100
// bytes here) are reported once for the image, with how many and why; no
// box is shown for each, and the earlier results stay.
TEST_F(InterruptedRunTest, FailedThumbnailsAreReportedOnceWithTheirReason) {
  ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
  const std::string before = ReadFile(results_ + "/field.cdb");
  Outcome run{};
  {
    ScopedFileSizeLimit limit(100);
    run = Score();
  }
  EXPECT_EQ(run.outcome, ScoreOutcome::kFailed);
  EXPECT_EQ(run.message, "the thumbnails of 3 of 3 comets could not be written: file too large");
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes().front().text;
  EXPECT_EQ(ReadFile(results_ + "/field.cdb"), before);
  EXPECT_EQ(Beside(), std::vector<std::string>{});
}

// When the trash cannot take replaced results (a file stands where it
// should be), they are deleted after the run says so: they never pile up
// beside the image, and the new results are in place.
TEST_F(InterruptedRunTest, ReplacedResultsTheTrashRefusesAreDeletedAndReported) {
  WriteFile(dir_ / "no trash", "");
  ScopedEnv blocked("XDG_DATA_HOME", (dir_.Path() + "/no trash").c_str());
  ASSERT_EQ(Score().outcome, ScoreOutcome::kScored);
  for (int comets : {4, 2}) {
    Draw(comets);
    const Outcome run = Score();
    EXPECT_EQ(run.outcome, ScoreOutcome::kScored);
    EXPECT_EQ(run.message,
              "the old results of field could not be moved to the trash (not a directory); they "
              "were deleted");
    EXPECT_EQ(StoredComets(), static_cast<std::uint32_t>(comets));
    EXPECT_EQ(FilesIn(dir_.Path()), (std::vector<std::string>{"field", "field.bmp", "no trash"}));
  }
}

}  // namespace
