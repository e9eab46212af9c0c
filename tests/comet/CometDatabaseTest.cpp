/*
 * Checks the reading and writing of comet data-set files: a 748-byte well header followed by
 * 216-byte comet records, with each value little-endian at a fixed offset. CurrentFile builds such
 * files from seeded random bytes, so a round trip must carry every byte through the codec. The
 * fixture writes into a temporary folder and captures the trace log, so failures can be matched
 * against their exact error lines. Version-2 files are expected to be converted on read, damaged
 * files to be read as far as whole records go, and failed writes to leave the earlier file. Other
 * database kinds go through the block calls.
 */
#include "CometDatabase.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <random>

#include "LittleEndian.h"
#include "RecordCodec.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// File bytes of a current data set: random in every byte except the
// version, kind and count words.
std::string CurrentFile(std::uint32_t count, std::uint32_t version = 3, std::uint32_t type = 5,
                        std::uint32_t declared = UINT32_MAX, unsigned seed = 1) {
  // The fixed seed makes equal arguments give equal bytes; the check at record 8191 relies on this
  // when it rebuilds CurrentFile(8200) and compares a word from it.
  std::mt19937 random(seed);
  // Header plus one record per comet, e.g. count 7 gives 748 + 7 * 216 = 2260 bytes.
  std::string bytes(748 + 216 * count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  PutLE32(p, version);
  PutLE32(p + 4, type);
  // The count word sits at offset 700; passing declared lets a file claim more comets than it
  // holds, and UINT32_MAX means the real count.
  PutLE32(p + 700, declared == UINT32_MAX ? count : declared);
  return bytes;
}

class CometDatabaseTest : public ::testing::Test {
 protected:
  // Returns the full path, so a test can write a file and hand it to the reader in one expression.
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return dir_ / name;
  }
  // Matches a whole logged message, not part of one.
  bool Logged(const std::string& line) const {
    auto messages = log_.Messages();
    return std::find(messages.begin(), messages.end(), line) != messages.end();
  }

  TempDir dir_;
  ScopedTraceLog log_;
};

TEST_F(CometDatabaseTest, EveryByteSurvivesARoundTrip) {
  // Counts 0, 1 and 7 cover an empty set, a single record and several; each gets its own seed.
  for (std::uint32_t count : {0u, 1u, 7u}) {
    const std::string original = CurrentFile(count, 3, 5, UINT32_MAX, count + 10);
    WellRecord well;
    ASSERT_TRUE(Zelcor_ReadFromDB(Write("in.cdb", original), well));
    EXPECT_EQ(well.CometCount, count);
    ASSERT_TRUE(Zelcor_WriteToDB(dir_ / "out.cdb", well));
    // Comparing whole files shows the writer puts back every byte it read, random ones included.
    EXPECT_EQ(ReadFile(dir_ / "out.cdb"), original) << count;
  }
}

TEST_F(CometDatabaseTest, FieldsLieAtTheirOffsets) {
  WellRecord well;
  well.Version = 1;
  well.DatabaseType = 5;
  SetWellName(well, "field_01.jpg");
  // 2^31, which a float holds exactly, so the stored bit pattern can be compared.
  well.MaxCometArea = 2147483648.0f;
  well.ScaleX = 1000.0;
  well.SegmentationOption = -2;
  well.MeanValue[29] = 1.5f;
  well.CometCount = 2;
  well.Comets = NewCometArray();
  well.Comets[1].Deleted = 1;
  well.Comets[1].Metrics[17] = 0.25f;
  well.Comets[1].HeadCenter = -1;
  SetImageName(well.Comets[1], "2013050714030917");
  well.Comets[1].ImageHeight = 300;
  well.Comets[1].Orientation = -42.5f;
  ASSERT_TRUE(Zelcor_WriteToDB(dir_ / "a/b/set.cdb", well));  // folders are made
  // The writer stamps version 3 into the record even though 1 was set.
  EXPECT_EQ(well.Version, 3u);
  const std::string file = ReadFile(dir_ / "a/b/set.cdb");
  // 748 + 2 * 216 = 1180 bytes.
  ASSERT_EQ(file.size(), 748u + 2 * 216u);
  auto* p = reinterpret_cast<const std::uint8_t*>(file.data());
  EXPECT_EQ(GetLE32(p), 3u);
  // Thirteen bytes: the twelve characters of the name and its terminating NUL.
  EXPECT_EQ(file.substr(8, 13), std::string("field_01.jpg\0", 13));
  EXPECT_EQ(GetLE32(p + 60), std::bit_cast<std::uint32_t>(2147483648.0f));
  EXPECT_EQ(GetLE64(p + 72), std::bit_cast<std::uint64_t>(1000.0));
  // SegmentationOption is stored as a signed 16-bit value at offset 88.
  EXPECT_EQ(static_cast<std::int16_t>(GetLE16(p + 88)), -2);
  // MeanValue starts at 460, four bytes per float, so slot 29 lies at 460 + 116 = 576.
  EXPECT_EQ(GetLE32(p + 460 + 4 * 29), std::bit_cast<std::uint32_t>(1.5f));
  EXPECT_EQ(GetLE32(p + 700), 2u);
  // The second comet record starts at 748 + 216 = 964.
  const std::uint8_t* c = p + 748 + 216;
  // Byte 9 of a record is the Deleted flag.
  EXPECT_EQ(c[9], 1);
  EXPECT_EQ(GetLE32(c + 20 + 4 * 17), std::bit_cast<std::uint32_t>(0.25f));
  // HeadCenter -1 is stored as the 16-bit pattern 0xFFFF.
  EXPECT_EQ(GetLE16(c + 132), 0xFFFF);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c + 134)), "2013050714030917");
  EXPECT_EQ(GetLE16(c + 168), 300);
  EXPECT_EQ(GetLE32(c + 172), std::bit_cast<std::uint32_t>(-42.5f));
}

// The version-2 layout is a 484-byte header with its count at 480, followed by 132-byte records.
TEST_F(CometDatabaseTest, VersionTwoDataSetsAreConverted) {
  std::string bytes(484 + 3 * 132, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  PutLE32(p, 2);
  PutLE32(p + 4, 5);
  std::memcpy(p + 8, "old.bmp", 7);
  PutLE64(p + 72, std::bit_cast<std::uint64_t>(250.0));
  // Five old statistics arrays of 19 floats start at 100, 76 bytes apart; 100a + s + 1 tags array
  // and slot, e.g. array 0 slot 2 holds 3.0.
  for (int a = 0; a < 5; ++a)
    for (int s = 0; s < 19; ++s)
      PutLE32(p + 100 + 76 * a + 4 * s, std::bit_cast<std::uint32_t>(100.0f * a + s + 1));
  PutLE32(p + 480, 3);
  for (int k = 0; k < 3; ++k) {
    std::uint8_t* c = p + 484 + 132 * k;
    // Bytes 8 and 9 are the Included and Deleted flags, as checked below.
    c[8] = 1;
    c[9] = static_cast<std::uint8_t>(k == 2);
    PutLE32(c + 12, std::bit_cast<std::uint32_t>(10.0f + k));
    // The old records hold 17 metrics from offset 20.
    for (int m = 0; m < 17; ++m) PutLE32(c + 20 + 4 * m, std::bit_cast<std::uint32_t>(m + 0.5f));
    // Old offsets: HeadCenter at 88, a 16-byte image name at 90, width at 122, height at 124 and
    // orientation at 128.
    PutLE16(c + 88, static_cast<std::uint16_t>(7 + k));
    std::memcpy(c + 90, "2010010101010101", 16);
    PutLE16(c + 122, 40);
    PutLE16(c + 124, 30);
    PutLE32(c + 128, std::bit_cast<std::uint32_t>(12.5f));
  }
  WellRecord well;
  ASSERT_TRUE(Zelcor_ReadFromDB(Write("old.cdb", bytes), well));
  EXPECT_EQ(well.Version, 3u);
  EXPECT_EQ(well.DatabaseType, 5u);
  EXPECT_EQ(WellNameOf(well), "old.bmp");
  EXPECT_EQ(well.ScaleX, 250.0);
  EXPECT_EQ(well.MinValue[0], 1.0f);
  EXPECT_EQ(well.MinValue[1], 2.0f);
  EXPECT_EQ(well.MinValue[2], 0.0f);  // Comet Probability
  // MinValue[3] holds old slot 2 (3.0): the converter leaves new slot 2 at zero and moves each
  // later old slot up by one.
  EXPECT_EQ(well.MinValue[3], 3.0f);
  // The old StdDev array is array 4, so its last slot 18 holds 400 + 18 + 1 = 419 and now lands in
  // slot 19, leaving slot 20 zero.
  EXPECT_EQ(well.StdDevValue[19], 419.0f);
  EXPECT_EQ(well.StdDevValue[20], 0.0f);
  EXPECT_EQ(well.CometCount, 3u);
  for (int k = 0; k < 3; ++k) {
    const CometRecord& c = well.Comets[k];
    // Converted records get version 3 and type 5, even though the old bytes 0 to 7 were zero.
    EXPECT_EQ(c.Version, 3u);
    EXPECT_EQ(c.RecordType, 5u);
    EXPECT_EQ(c.Included, 1);
    EXPECT_EQ(c.Deleted, k == 2 ? 1 : 0);
    EXPECT_EQ(c.CenterX, 10.0f + k);
    EXPECT_EQ(c.Metrics[0], 0.0f);
    // Old metric m moves to slot m + 1, so Metrics[17] is old metric 16 (16.5) and slots 0 and 18
    // stay zero.
    EXPECT_EQ(c.Metrics[1], 0.5f);
    EXPECT_EQ(c.Metrics[17], 16.5f);
    EXPECT_EQ(c.Metrics[18], 0.0f);
    EXPECT_EQ(c.HeadCenter, 7 + k);
    EXPECT_EQ(ImageNameOf(c), "2010010101010101");
    EXPECT_EQ(c.ImageWidth, 40);
    EXPECT_EQ(c.ImageHeight, 30);
    EXPECT_EQ(c.Orientation, 12.5f);
  }
  EXPECT_EQ(well.Comets.size(), 3u);  // an array of the comets read, no more
}

TEST_F(CometDatabaseTest, VersionsAndKinds) {
  struct Case {
    std::uint32_t version, type;
    bool ok;
    const char* line;
  };
  // Versions 1 and 7 are read as the current layout, and only version 0 is refused; a type other
  // than 5 is refused at version 3 but read as an empty set at version 2.
  const Case cases[] = {
      {0, 5, false, "ERROR: unsupported file version 0!!!"},
      {1, 5, true, nullptr},
      {7, 5, true, nullptr},
      {3, 9, false, "ERROR: improper database type = 9!!!"},
      {3, 0, false, "ERROR: improper database type = 0!!!"},
      {2, 9, true, nullptr},
  };
  for (const auto& c : cases) {
    WellRecord well;
    // The value 99 shows whether a read touched the destination.
    well.CometCount = 99;
    const bool ok = Zelcor_ReadFromDB(Write("v.cdb", CurrentFile(2, c.version, c.type)), well);
    EXPECT_EQ(ok, c.ok) << c.version << "/" << c.type;
    if (c.line != nullptr) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    // Only (1, 5) and (7, 5) reach this check.
    if (ok && c.type == 5) {
      EXPECT_EQ(well.CometCount, 2u);
    }
    if (!ok) {
      EXPECT_EQ(well.CometCount, 99u);  // a failed read leaves the destination
    }
    if (c.version == 2) {
      EXPECT_NE(well.Comets, nullptr);  // read as nothing, but usable
      EXPECT_EQ(well.CometCount, 0u);
    }
  }
}

TEST_F(CometDatabaseTest, DamagedFilesAreReadOnlyAsFarAsTheyGo) {
  WellRecord well;
  EXPECT_FALSE(Zelcor_ReadFromDB(dir_ / "missing.cdb", well));
  EXPECT_TRUE(Logged("ERROR: " + dir_ / "missing.cdb" + " does not exist!!!"));

  // A two-byte file fails without any line checked here.
  EXPECT_FALSE(Zelcor_ReadFromDB(Write("tiny.cdb", "\x03\x00"), well));
  // 600 bytes end before the 748-byte header does.
  EXPECT_FALSE(Zelcor_ReadFromDB(Write("cut.cdb", CurrentFile(0).substr(0, 600)), well));
  EXPECT_TRUE(Logged("ERROR: " + dir_ / "cut.cdb" + " ends inside its WellRecord!!!"));
  // The failed reads above never gave well an array.
  EXPECT_EQ(well.Comets, nullptr);

  const std::string five = CurrentFile(5);
  // 748 + 3 * 216 + 100 bytes hold three whole records and part of a fourth; the read still
  // succeeds with three.
  ASSERT_TRUE(Zelcor_ReadFromDB(Write("short.cdb", five.substr(0, 748 + 3 * 216 + 100)), well));
  EXPECT_EQ(well.CometCount, 3u);
  EXPECT_TRUE(Logged("ERROR: " + dir_ / "short.cdb" + " ends after 3 of 5 comet records!!!"));

  // The file claims 100000 comets and holds 8200, but the reader stops at 8192.
  ASSERT_TRUE(Zelcor_ReadFromDB(Write("many.cdb", CurrentFile(8200, 3, 5, 100000)), well));
  EXPECT_EQ(well.CometCount, 8192u);
  EXPECT_TRUE(Logged("ERROR: " + dir_ / "many.cdb" +
                     " holds 100000 comets, more than 8192; only the first 8192 are read!!!"));
  // Both files come from seed 1, so record 8191 has the same bytes in each; its Version is the
  // record's first word.
  EXPECT_EQ(
      well.Comets[8191].Version,
      GetLE32(reinterpret_cast<const std::uint8_t*>(CurrentFile(8200).data()) + 748 + 216 * 8191));

  std::mt19937 random(3);
  std::string garbage(3000, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  WellRecord untouched;
  EXPECT_FALSE(Zelcor_ReadFromDB(Write("garbage.cdb", garbage), untouched));  // a random kind
  EXPECT_EQ(untouched.Comets, nullptr);
}

TEST_F(CometDatabaseTest, AFailedWriteKeepsThePreviousFile) {
  WellRecord well;
  ASSERT_TRUE(Zelcor_ReadFromDB(Write("set.cdb", CurrentFile(3)), well));
  const std::string before = ReadFile(dir_ / "set.cdb");

  // The array is grown so that the written count of 2000 has records behind it.
  well.Comets.Grow(2000);
  well.CometCount = 2000;  // a file of 432 748 bytes
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  // 100000 bytes is below the 432748 the file needs, so the write must fail partway.
  limit.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool written = Zelcor_WriteToDB(dir_ / "set.cdb", well);
  // The old limit is restored at once, so later writes in the process are not cut short.
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(dir_ / "set.cdb"), before);
  EXPECT_TRUE(
      Logged("ERROR: unable to save " + dir_ / "set.cdb" + "; the previous file is kept!!!"));
  // Exactly one entry in the folder: no temporary or partial file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(CometDatabaseTest, WritesThatCannotBeMade) {
  // A plain file where a folder is needed makes "file/sub" impossible to create.
  WriteFile(dir_ / "file", "x");
  WellRecord well;
  well.DatabaseType = 5;
  EXPECT_FALSE(Zelcor_WriteToDB(dir_ / "file/sub/set.cdb", well));
  EXPECT_TRUE(Logged("ERROR: Unable to create directory \"" + dir_ / "file/sub" + "\"!!!"));

  // The data-set writer accepts only type 5.
  well.DatabaseType = 4;
  EXPECT_FALSE(Zelcor_WriteToDB(dir_ / "set.cdb", well));
  EXPECT_TRUE(Logged("ERROR: improper database type = 4!!!"));

  well.DatabaseType = 5;
  well.CometCount = 3;  // but no comet array
  EXPECT_FALSE(Zelcor_WriteToDB(dir_ / "set.cdb", well));
  // The refused write does not even create the file.
  EXPECT_FALSE(Exists(dir_ / "set.cdb"));
}

TEST_F(CometDatabaseTest, OtherKindsAsBlocks) {
  // A type-4 block of 1252 bytes at version 3, with code 2 at 1172 and the value 9 at 1200.
  std::vector<std::uint8_t> block(1252, 0);
  PutLE32(block.data(), 3);
  PutLE32(block.data() + 4, 4);
  PutLE16(block.data() + 1172, 2);
  PutLE16(block.data() + 1200, 9);
  ASSERT_TRUE(Zelcor_WriteBlockToDB(dir_ / "layout.cdb", block));
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(Zelcor_ReadBlockFromDB(dir_ / "layout.cdb", read));
  ASSERT_EQ(read.size(), 1252u);
  // The 9 written at 1200 is not kept: both words are rebuilt from the code at 1172.
  EXPECT_EQ(GetLE16(read.data() + 1200), 4);  // derived from code 2
  EXPECT_EQ(GetLE16(read.data() + 1202), 5);

  // A version-2 type-4 block is 1212 bytes long and comes back as version 3.
  std::string old(1212, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(old.data());
  PutLE32(p, 2);
  PutLE32(p + 4, 4);
  PutLE16(p + 1172, 4);
  PutLE16(p + 1200, 6);
  PutLE16(p + 1202, 7);  // both present: kept in the old format
  ASSERT_TRUE(Zelcor_ReadBlockFromDB(Write("old4.cdb", old), read));
  EXPECT_EQ(GetLE32(read.data()), 3u);
  EXPECT_EQ(GetLE16(read.data() + 1200), 6);
  // With 1202 zero, the words at 1200 and 1202 are rebuilt from the code 4 at 1172.
  PutLE16(p + 1202, 0);
  ASSERT_TRUE(Zelcor_ReadBlockFromDB(Write("old4.cdb", old), read));
  EXPECT_EQ(GetLE16(read.data() + 1200), 8);
  EXPECT_EQ(GetLE16(read.data() + 1202), 12);

  // An old type-3 block of 1608 bytes is refused.
  std::string old3(1608, '\0');
  PutLE32(reinterpret_cast<std::uint8_t*>(old3.data()), 2);
  PutLE32(reinterpret_cast<std::uint8_t*>(old3.data()) + 4, 3);
  EXPECT_FALSE(Zelcor_ReadBlockFromDB(Write("old3.cdb", old3), read));

  WellRecord well;
  // The data-set reader refuses a type-4 file and says which type it found.
  EXPECT_FALSE(Zelcor_ReadFromDB(dir_ / "layout.cdb", well));
  EXPECT_TRUE(
      Logged("ERROR: " + dir_ / "layout.cdb" + " holds database type 4, not a comet data set!!!"));
}

TEST(CometRecordsTest, NamesStayInsideTheirFields) {
  WellRecord well;
  // WellName is 48 bytes; without a NUL all 48 are read, and a set name is cut to 47 to leave room
  // for one.
  std::memset(well.WellName, 'A', sizeof well.WellName);  // no terminating NUL
  EXPECT_EQ(WellNameOf(well), std::string(48, 'A'));
  SetWellName(well, std::string(60, 'B'));
  EXPECT_EQ(WellNameOf(well), std::string(47, 'B'));
  CometRecord comet;
  // ImageName is 32 bytes, so a set name keeps 31 characters.
  SetImageName(comet, std::string(40, 'C'));
  EXPECT_EQ(ImageNameOf(comet), std::string(31, 'C'));
  std::memset(comet.ImageName, 'D', sizeof comet.ImageName);
  EXPECT_EQ(ImageNameOf(comet), std::string(32, 'D'));
}

TEST(CometRecordsTest, CodecCoversEveryByte) {
  std::mt19937 random(11);
  std::uint8_t well[748], comet[216], again[748];
  for (auto& b : well) b = static_cast<std::uint8_t>(random());
  for (auto& b : comet) b = static_cast<std::uint8_t>(random());
  WellHeader header;
  DecodeWellHeader(well, header);
  // Zeroing the output first means any byte the encoder skipped would differ from the random
  // input.
  std::memset(again, 0, sizeof again);
  EncodeWellHeader(header, again);
  EXPECT_EQ(std::memcmp(well, again, 748), 0);
  CometRecord record;
  DecodeCometRecord(comet, record);
  std::uint8_t out[216] = {};
  EncodeCometRecord(record, out);
  EXPECT_EQ(std::memcmp(comet, out, 216), 0);
}

}  // namespace
