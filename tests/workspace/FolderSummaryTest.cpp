// The folder summary holds every comet of its images, however many; what
// one image's file cannot give is said, never silently dropped.
#include <gtest/gtest.h>

#include <numeric>

#include "AppPaths.h"
#include "BitmapImage.h"
#include "CometEdits.h"
#include "DataSetPlace.h"
#include "DataSets.h"
#include "EditTestData.h"
#include "WorkspaceTestUtil.h"

using namespace testing_support;

namespace {

// An image of the folder (its pixels do not matter here) and its data set.
std::string ImageWithDataSet(const std::string& folder, const std::string& name,
                             const std::string& bytes) {
  const std::string image = folder + "/" + name;
  EXPECT_TRUE(BitmapImageClass(8, 8, 8).SaveToFile(image));
  EXPECT_TRUE(MakeFolders(FolderOf(DataSetPathOf(image))));
  WriteFile(DataSetPathOf(image), bytes);
  return image;
}

float MaxArea(const WellRecord& well) {
  return well.MaxValue[SlotOfMetric(kCometArea)];
}

TEST(FolderSummaryTest, HoldsEveryCometOfEveryImageInFolderOrder) {
  const std::vector<std::vector<std::uint32_t>> cases = {
      {5000, 5000},     // together past one file's 8192
      {8192, 8192, 3},  // full files, and a small one after them
      {0, 7, 0, 1},     // empty data sets count nothing
  };
  for (const auto& counts : cases) {
    TempDir dir;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      const std::string name = "f" + std::to_string(i) + ".bmp";
      ImageWithDataSet(dir.Path(), name, DataSetBytes(name, counts[i], counts[i]));
    }
    WellRecord well;
    std::vector<std::string> notes;
    BuildFolderSummary(dir.Path(), well, {}, &notes);
    const std::uint32_t total = std::accumulate(counts.begin(), counts.end(), 0u);
    ASSERT_EQ(well.CometCount, total) << counts[0];
    EXPECT_TRUE(notes.empty()) << notes.front();
    // Each comet where its image puts it, tagged with that image, and the
    // statistics over all of them.
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
      for (std::uint32_t k = 0; k < counts[i]; ++k, ++at) {
        ASSERT_EQ(SourceImageOf(well.Comets[at]), i) << at;
        ASSERT_EQ(well.Comets[at].Metrics[kCometArea], static_cast<float>(k + 1)) << at;
      }
    EXPECT_EQ(MaxArea(well), static_cast<float>(*std::max_element(counts.begin(), counts.end())));
  }
}

TEST(FolderSummaryTest, WhatAFileCannotGiveIsCountedAsFarAsReadAndSaid) {
  TempDir dir;
  const std::string big = ImageWithDataSet(dir.Path(), "a.bmp", DataSetBytes("a.bmp", 9000, 9000));
  std::string cut = DataSetBytes("b.bmp", 10, 10);
  cut.resize(kWellHeaderBytes + 4 * kCometRecordBytes + 100);  // inside the fifth comet
  const std::string shortened = ImageWithDataSet(dir.Path(), "b.bmp", cut);
  ImageWithDataSet(dir.Path(), "c.bmp", DataSetBytes("c.bmp", 3, 3));

  WellRecord well;
  std::vector<std::string> notes;
  BuildFolderSummary(dir.Path(), well, {}, &notes);
  EXPECT_EQ(well.CometCount, 8192u + 4u + 3u);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], DataSetPathOf(big) +
                          " holds 9000 comets, more than the 8192 one image's results can hold; "
                          "the first 8192 are counted");
  EXPECT_EQ(notes[1], DataSetPathOf(shortened) +
                          " is cut off after 4 of its 10 comets; the 4 it holds are counted");

  // The cut-off image alone: the statistics of the four comets it holds,
  // not those its header stored for ten.
  WellRecord one;
  ASSERT_TRUE(LoadImageDataSet(shortened, one));
  EXPECT_EQ(one.CometCount, 4u);
  EXPECT_EQ(MaxArea(one), 4.0f);
  EXPECT_EQ(one.MeanValue[SlotOfMetric(kCometArea)], 2.5f);
  EXPECT_EQ(ShortfallText(DataSetPathOf(shortened), one), notes[1]);
}

TEST(FolderSummaryTest, AnEditNeverRewritesAFileOfMoreCometsThanOneImageHolds) {
  TempDir dir;
  RecordingMessageBoxProvider boxes;
  ScopedMessageBoxProvider scoped(boxes);
  const std::string image =
      ImageWithDataSet(dir.Path(), "a.bmp", DataSetBytes("a.bmp", 9000, 9000));
  const std::string before = ReadFile(DataSetPathOf(image));
  WellRecord well;
  ASSERT_TRUE(LoadImageDataSet(image, well));
  ASSERT_EQ(well.CometCount, 8192u);
  CometEdits edits;
  edits.Attach(well, DataSetPlace::OfImage(image));
  const EditResult r = edits.Click(CursorMode::kDelete, 0);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.message, DataSetPathOf(image) +
                           " holds 9000 comets, more than the 8192 one image's results can hold, "
                           "and written back would lose those past them; nothing is changed; "
                           "the edit is not made");
  EXPECT_EQ(ReadFile(DataSetPathOf(image)), before);  // all 9000 still there
  EXPECT_EQ(well.CometCount, 8192u);
}

}  // namespace
