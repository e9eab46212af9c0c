// Any name a file can have, through the command line: names that are not
// UTF-8 or hold control characters score and print on one line each,
// names that start with '-' follow "--", and entries named like images that
// are none are named with the reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixture.h"
#include "TestSupport.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class FileNamesTest : public CliTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Cli("synth --out fields --fields 1 --width 640 --height 480 --seed 5").status, 0);
    field_ = ReadFile(work_ / "fields/field_01.png");
  }
  // A copy of the synthetic field under the name, in the folder.
  void Field(const std::string& folder, const std::string& name) {
    fs::create_directories(work_ / folder);
    WriteFile(work_ / (folder + "/" + name), field_);
  }
  // The result folder's data set and thumbnails: one ".bmp" and one ".jpg"
  // a comet, as many as the data set holds (at least one).
  void ExpectResults(const std::string& folder, const std::string& stem) {
    const std::string results = work_ / (folder + "/" + stem);
    EXPECT_TRUE(fs::is_regular_file(results + "/" + stem + ".cdb")) << stem;
    int bmp = 0, jpg = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(results, ec)) {
      bmp += e.path().extension() == ".bmp";
      jpg += e.path().extension() == ".jpg";
    }
    EXPECT_GT(bmp, 0) << stem;
    EXPECT_EQ(bmp, jpg) << stem;
  }
  std::string field_;
};

// A Latin-1 name, a newline, a tab and a backslash: every image is scored,
// and its line names it with C escapes, one line an image; a UTF-8 name
// prints as it is.
TEST_F(FileNamesTest, NamesOfAnyBytesScoreAndPrintOnOneLineEach) {
  struct Case {
    std::string name;
    std::string printed;
  };
  const Case cases[] = {
      {"caf\xE9.png", "caf\\351.png"},          {"caf\xC3\xA9.png", "caf\xC3\xA9.png"},
      {"two\nlines.png", "two\\nlines.png"},    {"tab\there.png", "tab\\there.png"},
      {"back\\slash.png", "back\\\\slash.png"},
  };
  for (const Case& c : cases) Field("names", c.name);
  const CliRun run = Cli("score names --cutoff 40 --jobs 2");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.stderrText, "");
  std::size_t lines = 0;
  for (char ch : run.stdoutText) lines += ch == '\n';
  EXPECT_EQ(lines, std::size(cases)) << run.stdoutText;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_NE(("\n" + run.stdoutText).find("\n" + c.printed + ": "), std::string::npos)
        << run.stdoutText;
    ExpectResults("names", fs::path(c.name).stem().string());
  }
  // The summary of the folder and of one image find those results.
  const CliRun folder = Cli("summary names");
  EXPECT_EQ(folder.status, 0) << folder.out;
  EXPECT_EQ(folder.stderrText, "");
  const CliRun image = Cli("summary \"$(printf 'names/caf\\351.png')\"");
  EXPECT_EQ(image.status, 0) << image.out;
  EXPECT_EQ(image.stdoutText.rfind("caf\\351.png: ", 0), 0u) << image.stdoutText;
}

// "--" ends the options of every command that takes paths: later
// arguments are paths, even when they start with '-'.
TEST_F(FileNamesTest, TwoDashesEndTheOptions) {
  Field(".", "x.png");
  Field(".", "--odd.png");
  Field(".", "-dash.png");
  const CliRun plain = Cli("score --cutoff 40 -- x.png");
  EXPECT_EQ(plain.status, 0) << plain.out;
  EXPECT_EQ(plain.stderrText, "");
  EXPECT_EQ(plain.stdoutText.rfind("x.png: ", 0), 0u) << plain.stdoutText;

  const CliRun odd = Cli("score --cutoff 40 -- --odd.png -dash.png");
  EXPECT_EQ(odd.status, 0) << odd.out;
  ExpectResults(".", "--odd");
  ExpectResults(".", "-dash");
  EXPECT_TRUE(Contains(odd, "--odd.png: ")) << odd.out;

  const CliRun summary = Cli("summary -- --odd.png");
  EXPECT_EQ(summary.status, 0) << summary.out;
  EXPECT_EQ(summary.stdoutText.rfind("--odd.png: ", 0), 0u) << summary.stdoutText;
  const CliRun exported = Cli("export --out table.xls -- --odd.png");
  EXPECT_EQ(exported.status, 0) << exported.out;
  EXPECT_TRUE(fs::is_regular_file(work_ / "table(raw data).xls"));

  // Without "--" a name that looks like an option is one, and is refused;
  // an option after "--" is a path.
  const CliRun unknown = Cli("score --cutoff 40 --odd.png");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(Contains(unknown, "unknown option --odd.png")) << unknown.out;
  const CliRun late = Cli("score --cutoff 40 -- x.png --yes");
  EXPECT_EQ(late.status, 1) << late.out;
  EXPECT_TRUE(Contains(late, "strandex-cli: --yes: no such file or folder")) << late.out;
}

// Links named like images that lead nowhere or round in a loop, and a
// folder so named, are each named on stderr with the reason; the images
// beside them are scored.
TEST_F(FileNamesTest, EntriesNamedLikeImagesThatAreNoneAreNamed) {
  Field("mixed", "real.png");
  fs::create_symlink("missing.png", work_ / "mixed/gone.png");
  fs::create_symlink("loop.jpg", work_ / "mixed/loop.jpg");
  fs::create_directories(work_ / "mixed/folder.bmp");
  fs::create_symlink("real.png", work_ / "mixed/link.png");  // a link to an image is one
  const CliRun run = Cli("score mixed --cutoff 40 --jobs 1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.stderrText,
            "strandex-cli: warning: mixed/folder.bmp is skipped: a folder, not an image file\n"
            "strandex-cli: warning: mixed/gone.png is skipped: a symbolic link to a file that "
            "does not exist\n"
            "strandex-cli: warning: mixed/loop.jpg is skipped: a symbolic link that leads round "
            "in a loop\n");
  EXPECT_TRUE(Contains(run, "real.png: ")) << run.out;
  EXPECT_TRUE(Contains(run, "link.png: ")) << run.out;

  const CliRun summary = Cli("summary mixed");
  EXPECT_EQ(summary.status, 0) << summary.out;
  EXPECT_TRUE(Contains(summary, "mixed/gone.png is skipped")) << summary.out;
}

}  // namespace
