// How the command line meets results that a killed run left aside, a trash
// that cannot take replaced results, and images of very long names.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixture.h"
#include "TestSupport.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class ResultSwapTest : public CliTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Cli("synth --out fields --fields 3 --width 640 --height 480 --seed 5").status, 0);
  }
  // "pid host" of a process that has ended on this computer.
  std::string GoneProcess() {
    const CliRun ids = Cli("version", "", "(true) & p=$!; wait $p; echo \"gone=$p $(uname -n)\"; ");
    const auto at = ids.out.find("gone=");
    EXPECT_NE(at, std::string::npos) << ids.out;
    return ids.out.substr(at + 5, ids.out.find('\n', at) - at - 5);
  }
  // The state a run killed between its two renames leaves: the image's
  // results set aside under a staging name, beside the half-written new
  // ones, both marked by the gone process.
  void Interrupt(const std::string& image, const std::string& process) {
    const std::string base = work_ / ("fields/" + image);
    fs::rename(base, base + ".scoring-Aside1");
    fs::create_directories(base + ".scoring-Half01");
    WriteFile(base + ".scoring-Half01/half.bmp", "half written");
    for (const char* folder : {".scoring-Aside1", ".scoring-Half01"})
      WriteFile(base + folder + "/.strandex-staging", process + "\n");
  }
  int StagingFolders(const std::string& folder) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(work_ / folder))
      count += e.path().filename().string().find(".scoring-") != std::string::npos;
    return count;
  }
};

// The folder summary, an image's summary and the next scoring put the
// results back in place first and say so on stderr; the summary counts them.
TEST_F(ResultSwapTest, InterruptedResultsArePutBackAndNamed) {
  ASSERT_EQ(Cli("score fields --cutoff 40").status, 0);
  const std::string whole = Cli("summary fields").stdoutText;
  const std::string process = GoneProcess();
  for (const char* image : {"field_01", "field_02", "field_03"}) Interrupt(image, process);

  CliRun run = Cli("summary fields");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.stdoutText, whole);
  for (const char* image : {"field_01.png", "field_02.bmp", "field_03.jpg"})
    EXPECT_NE(run.stderrText.find("strandex-cli: warning: the results of " + std::string(image) +
                                  " were restored from an interrupted run\n"),
              std::string::npos)
        << run.stderrText;

  Interrupt("field_02", process);
  run = Cli("summary fields/field_02.bmp");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.stderrText.find(
                "warning: the results of field_02.bmp were restored from an interrupted run"),
            std::string::npos)
      << run.stderrText;

  Interrupt("field_03", process);
  run = Cli("score fields/field_03.jpg --cutoff 40 --no");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("field_03.jpg: existing results kept"), std::string::npos) << run.out;
  EXPECT_NE(run.stderrText.find("field_03.jpg: warning: the results of field_03.jpg were restored "
                                "from an interrupted run"),
            std::string::npos)
      << run.stderrText;
  EXPECT_TRUE(Exists(work_ / "fields/field_03/field_03.cdb"));
  // Only the half-written folders stay, for the next scoring's clean-up.
  EXPECT_EQ(StagingFolders("fields"), 3);
  ASSERT_EQ(Cli("score fields --cutoff 40 --yes").status, 0);
  EXPECT_EQ(StagingFolders("fields"), 0);
}

// Replaced results the trash cannot take (a file stands where it should
// be) are reported on stderr with the reason and deleted: run after run,
// nothing piles up beside the images, and the new results are in place.
TEST_F(ResultSwapTest, ResultsTheTrashRefusesAreReportedAndDoNotPileUp) {
  WriteFile(home_ / "data", "not a folder");
  ASSERT_EQ(Cli("score fields --cutoff 40").status, 0);
  for (int round = 0; round < 2; ++round) {
    const CliRun run = Cli("score fields --cutoff 40 --yes --jobs 2");
    EXPECT_EQ(run.status, 0) << run.out;
    for (const auto& [image, extension] : std::vector<std::pair<std::string, std::string>>{
             {"field_01", ".png"}, {"field_02", ".bmp"}, {"field_03", ".jpg"}}) {
      EXPECT_NE(run.stderrText.find(image + extension + ": warning: the old results of " + image +
                                    " could not be moved to the trash (not a directory); they "
                                    "were deleted\n"),
                std::string::npos)
          << run.stderrText;
      EXPECT_TRUE(Exists(work_ / ("fields/" + image + "/" + image + ".cdb")));
    }
    EXPECT_EQ(StagingFolders("fields"), 0);
  }
}

// Images whose names take 245 to 255 bytes score, score again over their
// results (which go to the trash), and count in the summary; two that start
// alike keep their results apart.
TEST_F(ResultSwapTest, ImagesOfLongNamesScore) {
  const std::vector<std::string> names{std::string(241, 'f') + ".png",
                                       std::string(250, 'g') + "1.png",
                                       std::string(250, 'g') + "2.png"};
  fs::create_directories(work_ / "long");
  for (const std::string& name : names)
    fs::copy_file(work_ / "fields/field_01.png", work_ / ("long/" + name));
  CliRun run = Cli("score long --cutoff 40");
  ASSERT_EQ(run.status, 0) << run.out;
  run = Cli("score long --cutoff 40 --yes");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.stderrText, "Score All Images in Folder: Overwrite all existing data? -> yes\n");
  for (const std::string& name : names) {
    const std::string stem = name.substr(0, name.size() - 4);
    EXPECT_TRUE(Exists(work_ / ("long/" + stem + "/" + stem + ".cdb"))) << stem.size();
  }
  EXPECT_EQ(StagingFolders("long"), 0);
  int trashed = 0;
  for (const auto& e : fs::directory_iterator(home_ / "data/Trash/files"))
    trashed += e.path().filename().string().rfind(std::string(200, 'g'), 0) == 0;
  EXPECT_EQ(trashed, 2);
  ASSERT_EQ(Cli("score fields/field_01.png --cutoff 40").status, 0);
  const std::string one = Cli("summary fields/field_01.png").stdoutText;
  const auto comets = one.substr(one.find(": ") + 2, one.find(" comets") - one.find(": ") - 2);
  run = Cli("summary long");
  EXPECT_NE(run.stdoutText.find("long/: " + std::to_string(3 * std::stoi(comets)) + " comets"),
            std::string::npos)
      << run.out << one;
}

}  // namespace
