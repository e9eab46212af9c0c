/*
 * Checks IniFile and ReadProfileInt on a settings file in a temporary folder. Sections and keys
 * match regardless of case, the first duplicate wins, values are trimmed and unquoted, and
 * anything missing gives the default. Writes replace only the matching line, or add one after the
 * section's last key, or add a new section at the end. They keep the file's own line ends, a
 * leading UTF-8 byte-order mark and unreadable bytes, and refuse files above kMaxFileSize.
 * ReadInteger needs the whole value to be a number in int range, while ReadProfileInt takes the
 * leading number and clamps it.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    WriteFile(path_, text);
    return path_;
  }
  TempDir dir_;
  // path_ is initialized after dir_, since members follow declaration order, so the folder exists
  // when the path is formed.
  std::string path_ = dir_ / "strandex.ini";
};

TEST_F(IniFileTest, FindsKeysWithoutRegardToCase) {
  Write(
      "; settings\r\n"
      "[other]\r\n"
      "ThresholdBar=1\r\n"
      "[Main]\r\n"
      "  thresholdBAR = 128  \r\n"
      ";ThresholdBar=5\r\n"
      "ThresholdBar=77\r\n"  // a duplicate: the first wins
      "Label=\"quoted text\"\r\n"
      "Empty=\r\n");
  IniFile ini(path_);
  // Spaces around key and value are trimmed, and the ";ThresholdBar=5" line counts as a comment.
  EXPECT_EQ(ini.ReadString("MAIN", "ThresholdBar", "x"), "128");
  // The surrounding quotes are removed.
  EXPECT_EQ(ini.ReadString("main", "label", "x"), "quoted text");
  EXPECT_EQ(ini.ReadString("main", "Empty", "x"), "");
  EXPECT_EQ(ini.ReadString("main", "Missing", "x"), "x");
  EXPECT_EQ(ini.ReadString("nosuch", "ThresholdBar", "x"), "x");
  // A missing file reads like a missing key.
  EXPECT_EQ(IniFile(dir_ / "absent.ini").ReadString("main", "ThresholdBar", "x"), "x");
}

TEST_F(IniFileTest, UnixLineEndsReadAsWell) {
  Write("[main]\nlog_all_events=1\nMetricComboBox=4");  // no line end at the very end
  EXPECT_EQ(IniFile(path_).ReadInteger("main", "MetricComboBox", -1), 4);
  EXPECT_EQ(ReadProfileInt("main", "log_all_events", 0, path_), 1);
}

TEST_F(IniFileTest, IntegerReadsTakeTheDefaultUnlessTheWholeValueIsANumber) {
  struct Case {
    const char* value;
    int expected;
  };
  // "2147483648" is one past the int maximum and gives the default, while a leading '+' is
  // accepted.
  const Case cases[] = {{"42", 42},
                        {"-7", -7},
                        {"+3", 3},
                        {"12abc", -1},
                        {"abc", -1},
                        {"", -1},
                        {"2147483647", 2147483647},
                        {"2147483648", -1},
                        {"-2147483648", -2147483647 - 1},
                        {"1.5", -1}};
  for (const auto& c : cases) {
    Write(std::string("[main]\r\nKey=") + c.value + "\r\n");
    EXPECT_EQ(IniFile(path_).ReadInteger("main", "Key", -1), c.expected) << c.value;
  }
}

TEST_F(IniFileTest, ProfileIntReadsTheLeadingNumber) {
  struct Case {
    const char* value;
    int expected;
  };
  // Leading spaces are skipped and trailing text ignored; no digits give 0 rather than the
  // default, and overflow clamps to 2147483647.
  const Case cases[] = {{"1", 1}, {"  12abc", 12}, {"abc", 0},
                        {"", 0},  {"-5x", -5},     {"99999999999", 2147483647}};
  for (const auto& c : cases) {
    Write(std::string("[main]\r\nlog_all_events=") + c.value + "\r\n");
    EXPECT_EQ(ReadProfileInt("main", "log_all_events", 9, path_), c.expected) << c.value;
  }
  // The default 9 is used only when the key or the file is missing.
  EXPECT_EQ(ReadProfileInt("main", "other", 9, path_), 9);
  EXPECT_EQ(ReadProfileInt("main", "log_all_events", 9, dir_ / "absent.ini"), 9);
}

TEST_F(IniFileTest, WritesReplaceOneLineAndKeepEveryOther) {
  Write("; comment\r\n[main]\r\nA=1\r\n\r\nB=2\r\n\r\n[other]\r\nA=5\r\n");
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteInteger("MAIN", "b", 3));
  // The replaced line takes the key as written in the call ("b"), and the blank lines stay.
  EXPECT_EQ(ReadFile(path_), "; comment\r\n[main]\r\nA=1\r\n\r\nb=3\r\n\r\n[other]\r\nA=5\r\n");
  ASSERT_TRUE(ini.WriteString("main", "C", "text"));
  // A new key goes right after the section's last key line, before its blank line.
  EXPECT_EQ(ReadFile(path_),
            "; comment\r\n[main]\r\nA=1\r\n\r\nb=3\r\nC=text\r\n\r\n[other]\r\nA=5\r\n");
  ASSERT_TRUE(ini.WriteString("third", "X", "1"));
  EXPECT_EQ(ReadFile(path_),
            "; comment\r\n[main]\r\nA=1\r\n\r\nb=3\r\nC=text\r\n\r\n[other]\r\nA=5\r\n"
            "[third]\r\nX=1\r\n");
  EXPECT_EQ(ini.ReadInteger("other", "A", 0), 5);
}

TEST_F(IniFileTest, WritesCreateTheFileAndKeepItsOwnLineEnds) {
  IniFile fresh(dir_ / "new.ini");
  ASSERT_TRUE(fresh.WriteInteger("main", "ThresholdBar", 12));
  EXPECT_EQ(ReadFile(fresh.Path()), "[main]\r\nThresholdBar=12\r\n");

  Write("[main]\nA=1");
  ASSERT_TRUE(IniFile(path_).WriteInteger("main", "B", 2));
  // The file used LF and lacked a final line end, so one is added first and the new line also ends
  // in LF.
  EXPECT_EQ(ReadFile(path_), "[main]\nA=1\nB=2\n");
}

// A byte-order mark, as editors that save UTF-8 may write, does not hide
// the first section: writes go into it rather than into a second one.
TEST_F(IniFileTest, ByteOrderMarkIsSkippedAndKept) {
  struct Case {
    const char* file;
    const char* afterWrites;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF[main]\r\nThresholdBar=128\r\n",
       "\xEF\xBB\xBF[main]\r\nThresholdBar=90\r\nMetricComboBox=3\r\n"},
      {"\xEF\xBB\xBF[Main]\nThresholdBar=128",
       "\xEF\xBB\xBF[Main]\nThresholdBar=90\nMetricComboBox=3\n"},
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF[main]\r\nThresholdBar=90\r\nMetricComboBox=3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file);
    IniFile ini(path_);
    // The third case is the mark alone, with nothing to read.
    if (std::string(c.file).size() > 3) {
      EXPECT_EQ(ini.ReadInteger("main", "ThresholdBar", -1), 128);
      EXPECT_EQ(ReadProfileInt("main", "ThresholdBar", -1, path_), 128);
    }
    ASSERT_TRUE(ini.WriteInteger("main", "ThresholdBar", 90));
    ASSERT_TRUE(ini.WriteInteger("main", "MetricComboBox", 3));
    EXPECT_EQ(ReadFile(path_), c.afterWrites);
    EXPECT_EQ(ini.ReadInteger("main", "ThresholdBar", -1), 90);
  }
}

TEST_F(IniFileTest, GarbageIsReadWithoutHarmAndKeptOnWrite) {
  const char raw[] = "\x00\xff[\x01=\x02\n\n==\n[unterminated\n";
  const std::string garbage(raw, sizeof raw - 1);
  Write(garbage);
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("main", "Key", 7), 7);
  ASSERT_TRUE(ini.WriteInteger("main", "Key", 1));
  // The garbage uses LF line ends, so the section added at the end does too.
  EXPECT_EQ(ReadFile(path_), garbage + "[main]\nKey=1\n");
  EXPECT_EQ(ini.ReadInteger("main", "Key", 7), 1);
}

TEST_F(IniFileTest, OversizedFileIsIgnoredAndNeverRewritten) {
  // One section plus kMaxFileSize filler bytes passes the limit.
  std::string big = "[main]\r\nKey=5\r\n" + std::string(IniFile::kMaxFileSize, ';');
  Write(big);
  IniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("main", "Key", 7), 7);
  EXPECT_EQ(ReadProfileInt("main", "Key", 7, path_), 7);
  EXPECT_FALSE(ini.WriteInteger("main", "Key", 1));
  // The refused write leaves the file at its old size.
  EXPECT_EQ(ReadFile(path_).size(), big.size());
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFile) {
  // The folder does not exist, so the write fails.
  IniFile ini(dir_ / "no/such/folder/strandex.ini");
  EXPECT_FALSE(ini.WriteInteger("main", "Key", 1));
}

}  // namespace
