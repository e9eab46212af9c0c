/*
 * Checks how a folder of images is handled as a whole. It covers which files count as images and
 * in what order, where each image's result folder and data set go, and whether one job and two
 * jobs score a folder the same way. It also checks that a folder run asks once before replacing
 * data, that the folder summary adds up its images, which images share a result folder or own a
 * stored data set, and how staging folder names are built and recognised. Each test runs in a
 * fixture with a temporary folder, a trash under a second temporary folder and recorded message
 * boxes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "CometMetrics.h"
#include "DataSets.h"
#include "FolderScoring.h"
#include "ImagePaths.h"
#include "StagingFolders.h"
#include "SyntheticField.h"
#include "TestSupport.h"
#include "ToolkitWrappers.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class FolderTest : public ::testing::Test {
 protected:
  // Three synthetic fields, one of each type, in a folder.
  void MakeFolder(const std::string& folder) {
    // Writes three 640x480 synthetic fields made from the seeds 100, 101 and 102, one saved as
    // each of PNG, BMP and JPEG, so a folder run meets every reader.
    fs::create_directories(folder);
    for (int i = 0; i < 3; ++i) {
      SyntheticField field = MakeSyntheticField(640, 480, 100 + i);
      const std::string base = folder + "/f" + std::to_string(i);
      if (i == 0) {
        ASSERT_TRUE(SaveRasterAsPng(*field.image, base + ".png"));
      } else if (i == 1) {
        ASSERT_TRUE(field.image->SaveToFile(base + ".bmp"));
      } else {
        TJPEGImage* jpeg = TJPEGImage_CreateFromImage(*field.image, 92);
        ASSERT_TRUE(TJPEGImage_SaveToFile(jpeg, base + ".jpg"));
        TJPEGImage_Destroy(jpeg);
      }
    }
  }

  TempDir dir_;
  TempDir data_;
  // Points the trash at data_, so anything a run moves to the trash lands inside the test's own
  // temporary folder; data_ is declared first because this member reads its path.
  ScopedEnv trash_{"XDG_DATA_HOME", data_.Path().c_str()};
  RecordingMessageBoxProvider boxes_;
  // Declared after boxes_, which it installs for the whole test, so every message box is recorded
  // instead of shown.
  ScopedMessageBoxProvider scoped_{boxes_};
};

TEST_F(FolderTest, ImagesAreListedByTypeThenName) {
  for (const char* name : {"b.png", "a.PNG", "c.jpg", "z.bmp", "notes.txt", "d.jpeg", "b.JPEG",
                           "f.tif", "a.TIFF", "e.tiff", "g.tif.txt"})
    WriteFile(dir_ / name, "x");
  // Folders are never images, whatever their names.
  for (const char* folder : {"z", "e.png", "z.scoring-Ab12Cd"})
    fs::create_directories(dir_ / folder);
  // The expected order is BMP, then PNG, then JPEG, then TIFF, and by name within each type. Files
  // such as notes.txt and g.tif.txt are left out, and so are folders even when named e.png.
  const auto images = ListFolderImages(dir_.Path());
  std::vector<std::string> names;
  // Cuts off the folder path and its separator, so that only the file names are compared.
  for (const auto& p : images) names.push_back(p.substr(dir_.Path().size() + 1));
  EXPECT_EQ(names, (std::vector<std::string>{"z.bmp", "a.PNG", "b.png", "b.JPEG", "c.jpg", "d.jpeg",
                                             "a.TIFF", "e.tiff", "f.tif"}));
  // The result folder is the image path without its extension, with a trailing separator; the data
  // set is that folder plus the stem and ".cdb".
  EXPECT_EQ(ResultFolderOf("/x/img01.jpg"), "/x/img01/");
  EXPECT_EQ(DataSetPathOf("/x/img01.jpg"), "/x/img01/img01.cdb");
  EXPECT_EQ(DataSetPathOf("/x/img.tif"), "/x/img/img.cdb");
  // Empty names, dot names and anything holding either kind of separator are refused.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  EXPECT_TRUE(IsPlainFileName("2013050714030917"));
}

TEST_F(FolderTest, OneJobAndTwoJobsGiveTheSameResults) {
  const std::string one = dir_ / "one", two = dir_ / "two";
  MakeFolder(one);
  MakeFolder(two);
  std::vector<ImageScoreReport> a, b;
  // The two runs differ only in the last field of their options.
  ASSERT_TRUE(ScoreFolder(one, {false, 40, 1}, a));
  ASSERT_TRUE(ScoreFolder(two, {false, 40, 2}, b));
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(a[i].outcome, ScoreOutcome::kScored) << a[i].message;
    ASSERT_EQ(b[i].outcome, ScoreOutcome::kScored) << b[i].message;
    // Reports are compared by index, so a folder run must report its images in the same order
    // whatever its job count.
    EXPECT_EQ(a[i].comets, b[i].comets);
    EXPECT_GT(a[i].comets, 3u);
    const std::string name = fs::path(a[i].imagePath).filename().string();
    ExpectSameResults(one + "/" + name, two + "/" + name);
  }
}

TEST_F(FolderTest, OneQuestionForTheWholeFolder) {
  const std::string folder = dir_ / "f";
  MakeFolder(folder);
  std::vector<ImageScoreReport> reports;
  ASSERT_TRUE(ScoreFolder(folder, {false, 40, 1}, reports));
  // On a first run no image has data yet, so no question is asked.
  EXPECT_TRUE(boxes_.Boxes().empty());  // nothing to replace yet
  const std::string before = ReadFile(DataSetPathOf(folder + "/f0.png"));

  boxes_.ScriptAnswers({kIdNo});
  // When the answer is No, the run returns false and the existing data set must stay byte for byte
  // as it was.
  EXPECT_FALSE(ScoreFolder(folder, {false, 60, 1}, reports));
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, "Overwrite all existing data?");
  EXPECT_EQ(boxes_.Boxes()[0].caption, "Score All Images in Folder");
  EXPECT_EQ(ReadFile(DataSetPathOf(folder + "/f0.png")), before);

  boxes_.ScriptAnswers({kIdYes});
  EXPECT_TRUE(ScoreFolder(folder, {false, 60, 1}, reports));
  // Only one more box appears for three images with data, so a single question covers the whole
  // folder.
  EXPECT_EQ(boxes_.Boxes().size(), 2u);
}

TEST_F(FolderTest, SummaryAddsTheImagesUp) {
  const std::string folder = dir_ / "s";
  MakeFolder(folder);
  // broken.png is listed as an image but cannot be read, so exactly one report must fail.
  WriteFile(folder + "/broken.png", "not an image");
  std::vector<ImageScoreReport> reports;
  ASSERT_TRUE(ScoreFolder(folder, {false, 40, 2}, reports));
  std::uint32_t total = 0;
  int failed = 0;
  for (const auto& r : reports) {
    total += r.comets;
    failed += r.outcome == ScoreOutcome::kFailed;
  }
  EXPECT_EQ(failed, 1);
  WellRecord summary;
  BuildFolderSummary(folder, summary);
  // The summary's comet count equals the sum of every report's comets, the failed one included.
  EXPECT_EQ(summary.CometCount, total);
  // A folder summary carries an empty well name.
  EXPECT_EQ(WellNameOf(summary), "");
  EXPECT_GT(summary.MaxValue[SlotOfMetric(kCometArea)], summary.MinValue[SlotOfMetric(kCometArea)]);
}

}  // namespace

TEST_F(FolderTest, ImagesOfOneNameShareAResultFolder) {
  for (const char* name :
       {"slide.png", "slide.JPG", "slide.jpeg", "slides.png", "Slide.bmp", "x.png"})
    WriteFile(dir_ / name, "x");
  auto names = [&](const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(fs::path(p).filename().string());
    return out;
  };
  // Only images with the same stem in the same case are returned. The image asked about is left
  // out, and the rest follow the listing order, PNG before JPEG.
  EXPECT_EQ(names(ImagesSharingResultsWith(dir_ / "slide.png")),
            (std::vector<std::string>{"slide.JPG", "slide.jpeg"}));
  EXPECT_EQ(names(ImagesSharingResultsWith(dir_ / "slide.jpeg")),
            (std::vector<std::string>{"slide.png", "slide.JPG"}));
  EXPECT_TRUE(ImagesSharingResultsWith(dir_ / "slides.png").empty());
  EXPECT_TRUE(ImagesSharingResultsWith(dir_ / "Slide.bmp").empty());  // Slide/ is not slide/
  EXPECT_TRUE(ImagesSharingResultsWith(dir_ / "x.png").empty());
  const std::string text =
      SharedResultsText(dir_ / "slide.png", ImagesSharingResultsWith(dir_ / "slide.png"));
  // The text names the image first, then the others, joined with commas and "and", and then the
  // shared folder.
  EXPECT_NE(text.find("slide.png, slide.JPG and slide.jpeg would share the result folder " +
                      dir_ / "slide"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("rename"), std::string::npos) << text;
}

TEST_F(FolderTest, DataSetsBelongToTheImageTheyName) {
  const std::string longName(60, 'a');
  // The stored well name holds at most 47 characters, so a cut name must still match the long
  // image name it starts.
  const std::string cut = longName.substr(0, 47);
  struct Case {
    std::string wellName, image;
    bool belongs;
  };
  // A name that agrees with the image's stem while ignoring case, or an empty name, belongs to the
  // image. So does a name with a wholly different stem. Only the same stem with another extension
  // does not.
  for (const Case& c : std::vector<Case>{
           {"slide.png", "/f/slide.png", true},
           {"SLIDE.PNG", "/f/slide.png", true},   // stored by a system that ignores case
           {"", "/f/slide.png", true},            // no name stored
           {"old.png", "/f/slide.png", true},     // image and results renamed together
           {"slide.jpg", "/f/slide.png", false},  // the other image of the pair
           {"slide.jpeg", "/f/slide.JPG", false},
           {cut, "/f/" + longName + ".png", true},  // stored cut short
           {cut.substr(0, 45) + ".j", "/f/" + cut.substr(0, 45) + ".png", false},
       })
    EXPECT_EQ(DataSetBelongsTo(c.wellName, c.image), c.belongs) << c.wellName << " " << c.image;
}

TEST_F(FolderTest, StagingFolderNames) {
  // A staging name is a non-empty stem, then ".scoring-", then exactly six letters or digits.
  for (const auto& [name, staging] : std::vector<std::pair<std::string, bool>>{
           {"field_004.scoring-Ab3xZ9", true},
           {"a.b.scoring-000000", true},
           {"field_004", false},
           {".scoring-Ab3xZ9", false},
           {"field_004.scoring-Ab3xZ", false},
           {"field_004.scoring-Ab3xZ99", false},
           {"field_004.scoring-Ab3-Z9", false},
       })
    EXPECT_EQ(IsStagingFolderName(name), staging) << name;

  // Names that fit keep the form every earlier run used; longer ones are
  // cut short with a tag of the whole name, so that two that start alike
  // stay apart, and still have the form of a staging folder.
  EXPECT_EQ(StagingPrefixOf("field_004"), "field_004.scoring-");
  // 240 characters plus ".scoring-" (9) plus a six-character tag makes 255, which still fits, so
  // the name is kept whole.
  EXPECT_EQ(StagingPrefixOf(std::string(240, 'x')), std::string(240, 'x') + ".scoring-");
  // At 241 characters the full prefix plus tag would be 256, so these names must be cut.
  const std::string a = std::string(240, 'x') + "a", b = std::string(240, 'x') + "b";
  for (const std::string& name : {a, b, std::string(251, 'y')}) {
    const std::string prefix = StagingPrefixOf(name);
    EXPECT_EQ(prefix.size() + 6, 255u) << prefix;
    // The prefix is 249 characters. Its first 231 come from the name, and the remaining 18 hold
    // the tag of the whole name and the ".scoring-" ending.
    EXPECT_EQ(prefix.compare(0, 231, name, 0, 231), 0) << prefix;
    EXPECT_TRUE(IsStagingFolderName(prefix + "Ab3xZ9")) << prefix;
    EXPECT_EQ(StagingPrefixOf(name), prefix);  // the same in every run
  }
  // a and b differ only at position 241, beyond the kept 231, so only the tag keeps them apart.
  EXPECT_NE(StagingPrefixOf(a), StagingPrefixOf(b));
}
