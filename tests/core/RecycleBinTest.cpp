/*
 * Checks moving files and folders to the trash under XDG_DATA_HOME, which the fixture points into
 * a temporary folder. The item lands in files/, and info/ gets a .trashinfo record with the
 * percent-encoded original path and the deletion time. A clashing name gets .2, .3 and so on
 * before its extension, and long names are cut short. Trashing the trash's own folder or the root
 * is refused with a code, while items on another file system are copied whole. The captured log
 * shows one entering and one exiting line per call.
 */
#include "RecycleBin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "TestSupport.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class RecycleBinTest : public ::testing::Test {
 protected:
  std::string Trash() const { return data_ / "Trash"; }
  std::string Info(const std::string& name) const {
    return ReadFile(Trash() + "/info/" + name + ".trashinfo");
  }

  TempDir data_;
  TempDir work_;
  // env_ is initialized after data_, so the folder exists before the variable points at it.
  ScopedEnv env_{"XDG_DATA_HOME", data_.Path().c_str()};
  ScopedTraceLog log_;
};

TEST_F(RecycleBinTest, FileGoesToTheTrashWithItsRecord) {
  const std::string path = work_ / "comet 1%.bmp";
  WriteFile(path, "pixels");
  ASSERT_TRUE(AnsiString_RecycleFile(path, true));
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(ReadFile(Trash() + "/files/comet 1%.bmp"), "pixels");
  const std::string info = Info("comet 1%.bmp");
  // A space becomes %20 and '%' becomes %25 in Path; the deletion time is matched only by its
  // pattern.
  EXPECT_TRUE(std::regex_match(
      info,
      std::regex("\\[Trash Info\\]\nPath=" + work_.Path() +
                 "/comet%201%25\\.bmp\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
      << info;
  auto messages = log_.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "entering AnsiString_RecycleFile(" + path + ")...");
  EXPECT_EQ(messages[1], "exiting  AnsiString_RecycleFile(SUCCESS)...");
}

TEST_F(RecycleBinTest, FolderGoesWholeAndNameClashesGetNumbers) {
  for (int round = 0; round < 3; ++round) {
    fs::create_directories(work_ / "image/sub");
    WriteFile(work_ / "image/image.cdb", "round " + std::to_string(round));
    WriteFile(work_ / "image/sub/a.jpg", "jpg");
    // The trailing slash is accepted; the second and third rounds land in image.2 and image.3.
    ASSERT_TRUE(AnsiString_RecycleFile(work_ / "image/", true));
    EXPECT_FALSE(Exists(work_ / "image"));
  }
  EXPECT_EQ(ReadFile(Trash() + "/files/image/image.cdb"), "round 0");
  EXPECT_EQ(ReadFile(Trash() + "/files/image.2/image.cdb"), "round 1");
  EXPECT_EQ(ReadFile(Trash() + "/files/image.3/sub/a.jpg"), "jpg");
  EXPECT_NE(Info("image.3").find("Path=" + work_.Path() + "/image\n"), std::string::npos);

  WriteFile(work_ / "x.cdb", "1");
  ASSERT_TRUE(AnsiString_RecycleFile(work_ / "x.cdb", true));
  WriteFile(work_ / "x.cdb", "2");
  ASSERT_TRUE(AnsiString_RecycleFile(work_ / "x.cdb", true));
  // For a file, the number goes before the extension: x.2.cdb.
  EXPECT_EQ(ReadFile(Trash() + "/files/x.2.cdb"), "2");
}

TEST_F(RecycleBinTest, MissingPathFailsWithAnErrorLine) {
  EXPECT_FALSE(AnsiString_RecycleFile(work_ / "nothing here", true));
  auto messages = log_.Messages();
  ASSERT_EQ(messages.size(), 3u);
  // The middle line is the table's text for code 1026.
  EXPECT_EQ(messages[1], "ERROR: " + RecycleErrorMessage(1026));
  EXPECT_EQ(messages[2], "exiting  AnsiString_RecycleFile(FAILURE)...");
  EXPECT_FALSE(Exists(Trash() + "/info/nothing here.trashinfo"));
}

TEST_F(RecycleBinTest, RefusesToTrashTheTrashOrTheRoot) {
  WriteFile(work_ / "keep", "k");
  ScopedEnv inside("XDG_DATA_HOME", (work_.Path() + "/data").c_str());
  // The trash lies inside work_, so trashing work_ is refused with 118, which the table calls a
  // subtree of the source.
  EXPECT_EQ(MoveToTrash(work_.Path()), 118);
  EXPECT_EQ(ReadFile(work_ / "keep"), "k");
  EXPECT_EQ(MoveToTrash("/"), 116);
}

// A name of 255 bytes has no room for ".trashinfo": it lies in the trash
// cut short, its record keeping the whole path; clashes still get numbers.
TEST_F(RecycleBinTest, LongNamesAreCutShortInTheTrash) {
  const std::string name = std::string(251, 'n') + ".cdb";
  for (const char* content : {"1", "2"}) {
    WriteFile(work_ / name, content);
    int error = -1;
    ASSERT_EQ(MoveToTrash(work_ / name, "", nullptr, &error), 0) << content;
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(Exists(work_ / name));
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Trash() + "/files"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // 235 n's plus ".cdb" make a 239-byte name; the cut keeps the extension.
  const std::string cut = std::string(239 - 4, 'n');
  ASSERT_EQ(names, (std::vector<std::string>{cut + ".2.cdb", cut + ".cdb"}));
  EXPECT_EQ(ReadFile(Trash() + "/files/" + cut + ".2.cdb"), "2");
  EXPECT_NE(Info(cut + ".cdb").find("Path=" + work_.Path() + "/" + name + "\n"), std::string::npos);
}

// A trash that cannot be made (a file where its folder should be) says why
// in the system's words.
TEST_F(RecycleBinTest, AnUnreachableTrashGivesTheSystemsReason) {
  WriteFile(work_ / "not a folder", "");
  ScopedEnv blocked("XDG_DATA_HOME", (work_.Path() + "/not a folder").c_str());
  WriteFile(work_ / "x.cdb", "x");
  int error = 0;
  EXPECT_NE(MoveToTrash(work_ / "x.cdb", "", nullptr, &error), 0);
  // Making folders under a plain file fails with ENOTDIR, and the item stays where it was.
  EXPECT_EQ(error, ENOTDIR);
  EXPECT_EQ(ReadFile(work_ / "x.cdb"), "x");
}

TEST_F(RecycleBinTest, AcrossFileSystemsTheItemIsCopiedWhole) {
  struct stat shm {
  }, trash{};
  fs::create_directories(Trash());
  // Runs only when /dev/shm is writable and lies on another device than the trash.
  if (stat("/dev/shm", &shm) != 0 || stat(Trash().c_str(), &trash) != 0 ||
      shm.st_dev == trash.st_dev || access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable file system";
  std::string folder = "/dev/shm/strandex-recycle-XXXXXX";
  // mkdtemp replaces the XXXXXX with a unique suffix.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  fs::create_directories(folder + "/results/sub");
  WriteFile(folder + "/results/sub/c.bmp", std::string(100000, 'c'));
  ASSERT_TRUE(AnsiString_RecycleFile(folder + "/results", true));
  EXPECT_FALSE(Exists(folder + "/results"));
  EXPECT_EQ(ReadFile(Trash() + "/files/results/sub/c.bmp"), std::string(100000, 'c'));
  fs::remove_all(folder);
}

TEST(RecycleMessagesTest, TableTextsAndUnknownCodes) {
  EXPECT_EQ(RecycleErrorMessage(118), "The destination is a subtree of the source.");
  EXPECT_EQ(RecycleErrorMessage(65652), "Destination is a root directory and cannot be renamed.");
  EXPECT_EQ(RecycleErrorMessage(7), "UNKNOWN ERROR (7)!!!");
}

}  // namespace
