// What is stored is what was scored and edited, never what the review
// happened to show; an edit lands on the comet meant, in the file as it is
// now, or is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "CometDatabase.h"
#include "CometEdits.h"
#include "CometMetrics.h"
#include "DataSets.h"
#include "DisplayWindow.h"
#include "EditTestData.h"
#include "ImagePaths.h"
#include "ReviewTexts.h"
#include "SizeFilter.h"
#include "SystemInfo.h"
#include "TestSupport.h"
#include "ThumbnailFiles.h"
#include "WellSort.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

using StoredResultsTest = EditingTest;

bool SameStatistics(const WellHeader& a, const WellHeader& b) {
  for (auto array : {&WellHeader::MinValue, &WellHeader::MaxValue, &WellHeader::RangeValue,
                     &WellHeader::MeanValue, &WellHeader::StdDevValue})
    if (std::memcmp(a.*array, b.*array, sizeof(a.*array)) != 0) return false;
  return true;
}

// The image's data set as the window holds it: read, shown through a
// narrow display window of Tail %DNA, and sorted for the grid.
WellRecord OnView(const std::string& image, std::int32_t& undoIndex) {
  WellRecord well;
  EXPECT_TRUE(LoadImageDataSet(image, well));
  const DisplayWindowResult shown = RunDisplayWindowPass(well, kTailDNA, -1, 1);
  EXPECT_LT(shown.shown, well.CometCount);  // some comets are hidden
  SortThisWell(well, kTailDNA, true, undoIndex);
  return well;
}

TEST_F(StoredResultsTest, EditsThatChangeNothingLeaveTheFileAsItWasWhateverIsShown) {
  const std::string image = ScoredField(dir_.Path(), "field", 51);
  const std::string cdb = DataSetPathOf(image);
  const std::string scored = ReadFile(cdb);
  std::int32_t undoIndex = -1;
  WellRecord well = OnView(image, undoIndex);
  ASSERT_GE(well.CometCount, 5u);
  CometEdits edits;
  edits.Attach(well, DataSetPlace::OfImage(image));
  // Two comets (the extremes, hidden by the window), each measured again
  // five times.
  for (std::uint32_t k : {0u, well.CometCount - 1}) {
    for (int i = 0; i < 5; ++i) {
      const EditResult r = edits.Click(CursorMode::kAutoScore, k);
      ASSERT_TRUE(r.changed) << r.message;
      EXPECT_EQ(ReadFile(cdb), scored) << k << " " << i;
    }
  }
  WellRecord stored = ReadDataSet(cdb);
  EXPECT_TRUE(SameStatistics(well, stored));

  // A deletion, undone: the file byte for byte as scored, the data set on
  // view with the statistics it had.
  const WellHeader before = well;
  ASSERT_TRUE(edits.Click(CursorMode::kDelete, 2).changed);
  EXPECT_NE(ReadFile(cdb), scored);
  ASSERT_TRUE(edits.Undo().changed);
  EXPECT_EQ(ReadFile(cdb), scored);
  EXPECT_TRUE(SameStatistics(well, before));
  for (std::uint32_t i = 0; i < well.CometCount; ++i) EXPECT_EQ(well.Comets[i].Deleted, 0) << i;
}

// A file written while a review window hid some comets holds statistics of
// the shown ones only (and flags to match): read, it is counted again over
// every comet not deleted, as the summary prints it.
TEST_F(StoredResultsTest, AFileWithSkewedStatisticsIsCountedAgainWhenRead) {
  const std::string image = ScoredField(dir_.Path(), "field", 52);
  const std::string cdb = DataSetPathOf(image);
  WellRecord scored = ReadDataSet(cdb);
  ASSERT_GE(scored.CometCount, 4u);
  WellRecord skewed = ReadDataSet(cdb);
  for (std::uint32_t i = 0; i < skewed.CometCount; i += 2) skewed.Comets[i].Included = 0;
  for (int k = 0; k < kStatisticSlots; ++k) skewed.MeanValue[k] = skewed.StdDevValue[k] = 7;
  skewed.Comets[1].Metrics[kCometProbability] = 1234;
  ASSERT_TRUE(Zelcor_WriteToDB(cdb, skewed));

  WellRecord read;
  ASSERT_TRUE(LoadImageDataSet(image, read));
  EXPECT_TRUE(SameStatistics(read, scored));
  for (std::uint32_t i = 0; i < read.CometCount; ++i)
    EXPECT_EQ(read.Comets[i].Metrics[kCometProbability],
              scored.Comets[i].Metrics[kCometProbability])
        << i;
  // The folder summary counts the same comets.
  WellRecord summary;
  BuildFolderSummary(dir_.Path(), summary);
  EXPECT_TRUE(SameStatistics(summary, scored));
}

// A filter preview that hid every comet leaves Apply's statistics those of
// the comets Apply keeps.
TEST_F(StoredResultsTest, ApplyAfterAPreviewThatHidEverythingCountsTheKeptComets) {
  const std::string image = ScoredField(dir_.Path(), "field", 53);
  const std::string cdb = DataSetPathOf(image);
  const WellRecord scored = ReadDataSet(cdb);
  WellRecord well;
  ASSERT_TRUE(LoadImageDataSet(image, well));
  SizeFilterTexts texts;
  texts.maxArea = "0";  // the preview hides all; Apply reads it as no limit
  PreviewSizeFilter(well, texts);
  EXPECT_EQ(RunDisplayWindowPass(well, kTailDNA, -4, 4).shown, 0u);
  const ApplyResult r = ApplySizeFilter(well, DataSetPlace::OfImage(image), texts);
  EXPECT_EQ(r.deleted, 0u);
  const WellRecord stored = ReadDataSet(cdb);
  EXPECT_TRUE(HasStatistics(stored, kTailDNA));
  EXPECT_TRUE(SameStatistics(stored, scored));
  EXPECT_TRUE(SameStatistics(well, scored));
}

// Results replaced or edited behind the window's back are never written
// over: the edit is refused, says so, and asks for the view to be read
// again; nothing changes on disk or on view.
TEST_F(StoredResultsTest, AnEditOfResultsThatChangedOnDiskIsRefused) {
  const std::string image = ScoredField(dir_.Path(), "field", 54);
  const std::string cdb = DataSetPathOf(image);
  WellRecord well;
  ASSERT_TRUE(LoadImageDataSet(image, well));
  ASSERT_GE(well.CometCount, 2u);
  CometEdits edits;
  edits.Attach(well, DataSetPlace::OfImage(image));

  struct Case {
    const char* what;
    void (*change)(const std::string& cdb);
  };
  const Case cases[] = {
      {"scored again (other names)",
       [](const std::string& path) {
         WellRecord other = ReadDataSet(path);
         for (std::uint32_t i = 0; i < other.CometCount; ++i)
           SetImageName(other.Comets[i], "9999" + std::to_string(i));
         ASSERT_TRUE(Zelcor_WriteToDB(path, other));
       }},
      {"a comet measured again elsewhere",
       [](const std::string& path) {
         WellRecord other = ReadDataSet(path);
         other.Comets[0].Metrics[kTailDNA] += 1;
         ASSERT_TRUE(Zelcor_WriteToDB(path, other));
       }},
      {"gone", [](const std::string& path) { fs::remove(path); }},
  };
  const std::string original = ReadFile(cdb);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(cdb, original);
    c.change(cdb);
    const std::string changed = Exists(cdb) ? ReadFile(cdb) : "";
    const CometRecord shown = well.Comets[0];
    for (CursorMode mode : {CursorMode::kDelete, CursorMode::kAutoScore}) {
      const EditResult r = edits.Click(mode, 0);
      EXPECT_FALSE(r.changed);
      EXPECT_TRUE(r.reload);
      EXPECT_NE(r.message.find(kChangedOnDiskText), std::string::npos) << r.message;
    }
    const EditResult a = edits.ApplySizeFilter({"1e9", "", "", ""});
    EXPECT_FALSE(a.changed);
    EXPECT_TRUE(a.reload);
    EXPECT_EQ(Exists(cdb) ? ReadFile(cdb) : "", changed);
    EXPECT_EQ(std::memcmp(&well.Comets[0], &shown, sizeof shown), 0);
  }
}

// A write-protected ".cdb" is never replaced, and a write that fails says
// why; the file and the data set on view stay as they were.
TEST_F(StoredResultsTest, AFileThatCannotBeWrittenIsLeftAsItWasWithTheReason) {
  const std::string image = ScoredField(dir_.Path(), "field", 55);
  const std::string cdb = DataSetPathOf(image);
  const std::string original = ReadFile(cdb);
  WellRecord well;
  ASSERT_TRUE(LoadImageDataSet(image, well));
  CometEdits edits;
  edits.Attach(well, DataSetPlace::OfImage(image));
  {
    SCOPED_TRACE("write-protected");
    fs::permissions(cdb, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const EditResult& r :
         {edits.Click(CursorMode::kDelete, 0), edits.ApplySizeFilter({"1e9", "", "", ""})}) {
      EXPECT_FALSE(r.changed);
      EXPECT_NE(r.message.find(ErrnoText(EACCES)), std::string::npos) << r.message;
    }
    struct stat st {};
    ASSERT_EQ(stat(cdb.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(ReadFile(cdb), original);
    fs::permissions(cdb, fs::perms::owner_write, fs::perm_options::add);
  }
  {
    SCOPED_TRACE("file size limit");
    ScopedFileSizeLimit limit(1000);
    const EditResult r = edits.Click(CursorMode::kDelete, 0);
    EXPECT_FALSE(r.changed);
    EXPECT_NE(r.message.find(ErrnoText(EFBIG)), std::string::npos) << r.message;
    EXPECT_EQ(ReadFile(cdb), original);
  }
  EXPECT_EQ(well.Comets[0].Deleted, 0);
  // A file that can be written keeps its mode.
  fs::permissions(cdb, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(edits.Click(CursorMode::kDelete, 0).changed);
  EXPECT_EQ(fs::status(cdb).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Two images whose comets carry the same thumbnail names (two runs started
// at once): in the folder summary each comet is its image and its name, in
// the thumbnail shown, the edit made and its undo.
TEST_F(StoredResultsTest, FolderCometsOfTheSameNameStayWithTheirImages) {
  const std::string folder = dir_ / "folder";
  const std::string a = ScoredField(folder, "a", 56);
  const std::string b = ScoredField(folder, "b", 57);
  // b's comets take a's names, thumbnails and all.
  WellRecord ownA = ReadDataSet(DataSetPathOf(a));
  WellRecord ownB = ReadDataSet(DataSetPathOf(b));
  const std::uint32_t shared = std::min(ownA.CometCount, ownB.CometCount);
  ASSERT_GE(shared, 2u);
  for (std::uint32_t i = 0; i < shared; ++i) {
    const std::string from = ResultFolderOf(b) + ImageNameOf(ownB.Comets[i]);
    const std::string to = ResultFolderOf(b) + ImageNameOf(ownA.Comets[i]);
    for (const char* extension : {".bmp", ".jpg"}) fs::rename(from + extension, to + extension);
    SetImageName(ownB.Comets[i], ImageNameOf(ownA.Comets[i]));
  }
  ASSERT_TRUE(Zelcor_WriteToDB(DataSetPathOf(b), ownB));
  const std::string fileA = ReadFile(DataSetPathOf(a));
  const std::string fileB = ReadFile(DataSetPathOf(b));

  WellRecord well;
  BuildFolderSummary(folder, well);
  const DataSetPlace place = DataSetPlace::OfFolder(folder);
  const std::uint32_t k = ownA.CometCount + 1;  // b's second comet, named as a's second
  ASSERT_EQ(ImageNameOf(well.Comets[k]), ImageNameOf(ownA.Comets[1]));
  FolderThumbnailIndex index(place.images);
  const std::optional<FolderThumbnail> thumbnail = index.Find(well.Comets[k], ".bmp");
  ASSERT_TRUE(thumbnail.has_value());
  EXPECT_EQ(place.images[thumbnail->image], b);
  EXPECT_EQ(FileLabelText(place.images[thumbnail->image]), "b");

  CometEdits edits;
  edits.Attach(well, place);
  EditResult r = edits.Click(CursorMode::kDelete, k);
  ASSERT_TRUE(r.changed) << r.message;
  EXPECT_EQ(r.sourceImage, b);
  EXPECT_EQ(ReadFile(DataSetPathOf(a)), fileA);
  EXPECT_EQ(ReadDataSet(DataSetPathOf(b)).Comets[1].Deleted, 1);
  EXPECT_EQ(well.Comets[k].Deleted, 1);
  EXPECT_EQ(well.Comets[1].Deleted, 0);  // a's comet of that name
  r = edits.Undo();
  ASSERT_TRUE(r.changed) << r.message;
  EXPECT_EQ(ReadFile(DataSetPathOf(b)), fileB);
  EXPECT_EQ(ReadFile(DataSetPathOf(a)), fileA);
}

// Apply over a folder deletes in every image's own ".cdb"; Undo puts every
// one back byte for byte, and Redo deletes again.
TEST_F(StoredResultsTest, ApplyOverAFolderIsUndoneInEveryImage) {
  const std::string folder = dir_ / "folder";
  const std::vector<std::string> images = {
      ScoredField(folder, "a", 58), ScoredField(folder, "b", 59), ScoredField(folder, "c", 60)};
  std::vector<std::string> files;
  for (const std::string& image : images) files.push_back(ReadFile(DataSetPathOf(image)));
  WellRecord well;
  BuildFolderSummary(folder, well);
  const WellHeader before = well;
  CometEdits edits;
  edits.Attach(well, DataSetPlace::OfFolder(folder));
  // A minimum area at the median: about half the comets go, in each image.
  std::vector<float> areas;
  for (std::uint32_t i = 0; i < well.CometCount; ++i)
    areas.push_back(well.Comets[i].Metrics[kCometArea]);
  std::sort(areas.begin(), areas.end());
  char text[32];
  const float median = areas[areas.size() / 2];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(median));
  const SizeFilterTexts texts{text, "", "", ""};
  const SizeFilterPlan plan = edits.PlanSizeFilter(texts);
  EXPECT_EQ(plan.comets, well.CometCount);
  EXPECT_EQ(plan.deleted, static_cast<std::uint32_t>(std::count_if(
                              areas.begin(), areas.end(), [&](float a) { return a < median; })));
  EXPECT_EQ(plan.images, 3u);

  const EditResult r = edits.ApplySizeFilter(texts);
  ASSERT_TRUE(r.changed) << r.message;
  EXPECT_EQ(edits.UndoAction(), CometEdits::kApplyAction);
  std::uint32_t deleted = 0;
  for (const std::string& image : images) {
    const WellRecord own = ReadDataSet(DataSetPathOf(image));
    for (std::uint32_t i = 0; i < own.CometCount; ++i) deleted += own.Comets[i].Deleted;
  }
  EXPECT_EQ(deleted, plan.deleted);

  ASSERT_TRUE(edits.Undo().changed);
  for (std::size_t i = 0; i < images.size(); ++i)
    EXPECT_EQ(ReadFile(DataSetPathOf(images[i])), files[i]) << images[i];
  EXPECT_TRUE(SameStatistics(well, before));
  EXPECT_EQ(well.MinCometArea, before.MinCometArea);
  ASSERT_TRUE(edits.Redo().changed);
  EXPECT_NE(ReadFile(DataSetPathOf(images[0])), files[0]);
}

}  // namespace
