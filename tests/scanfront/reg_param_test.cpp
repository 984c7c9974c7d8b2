// "RegParam.prm": the 92-byte record against one built here from the
// layout, the names it keeps, and the file's slots, torn tail, and refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "scanfront/reg_param_file.h"
#include "scanfront/reg_param_record.h"
#include "tests/support/test_environment.h"

namespace {

using scanfront::RegParamBytes;
using scanfront::RegParamFile;
using scanfront::RegParamRecord;

// The value type fixes how many bytes are written, so callers name it outright. Left to deduction,
// -20 would be a four-byte int and would spill from offset 46 into the field at 48. The caller
// must keep offset plus size within the record, as nothing here checks it.
template <typename Value>
void Place(RegParamBytes& bytes, size_t offset, Value value) {
    // The test runs on a little-endian machine, as the layout is.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

RegParamRecord Sample(const std::string& name) {
    RegParamRecord record;
    record.name = name;
    record.density = -20;
    record.contrast = 35;
    record.resolution = 300;
    record.feeder = 1;
    record.method = 1;
    record.areaSaved = 1;
    // Designated initializers have to follow the struct's declaration order, left, right, top,
    // bottom. The record stores left, top, right, bottom, so four different values make a swapped
    // pair show up.
    record.area = {.left = 4, .right = 250, .top = 6, .bottom = 320};
    record.slot = 2;
    record.presetIndex = 7;
    return record;
}

TEST(RegParamRecordTest, EncodesEveryFieldAtItsPlace) {
    // Starting from zeros also pins the bytes no field claims: offset 55 and the tail from 80 to
    // 91 must come out of Encode as zero.
    RegParamBytes expected{};
    std::memcpy(expected.data(), "Invoice", 7);
    Place<std::int16_t>(expected, 46, -20);
    Place<std::int16_t>(expected, 48, 35);
    Place<std::int16_t>(expected, 50, 300);
    expected[52] = 1;
    expected[53] = 1;
    expected[54] = 1;
    Place<std::int32_t>(expected, 56, 4);
    Place<std::int32_t>(expected, 60, 6);
    Place<std::int32_t>(expected, 64, 250);
    Place<std::int32_t>(expected, 68, 320);
    Place<std::int32_t>(expected, 72, 2);
    Place<std::int32_t>(expected, 76, 7);

    const RegParamRecord record = Sample("Invoice");
    EXPECT_EQ(record.Encode(), expected);
    const RegParamRecord back = RegParamRecord::Decode(expected);
    // Encoding the decoded record again checks the fields together, since one lost in Decode would
    // change these bytes.
    EXPECT_EQ(back.Encode(), expected);
    EXPECT_EQ(back.area, record.area);
    EXPECT_EQ(back.name, "Invoice");
}

TEST(RegParamRecordTest, NamesNeverOverrunTheirField) {
    // 15 three-byte characters fill the 45 bytes exactly; a 16th is cut
    // whole.
    const std::string fits = [] {
        std::string name;
        for (int i = 0; i < 15; ++i)
            name += "請";
        return name;
    }();
    EXPECT_EQ(RegParamRecord::Decode(Sample(fits).Encode()).name, fits);
    // The 16th character would bring the name to 48 bytes, so it is dropped and 45 remain.
    EXPECT_EQ(RegParamRecord::Decode(Sample(fits + "求").Encode()).name, fits);
    // After "ab" there are 43 bytes left, room for 14 characters or 42 bytes. The name ends at 44
    // bytes, leaving one unused rather than holding a split character.
    EXPECT_EQ(RegParamRecord::Decode(Sample("ab" + fits).Encode()).name, "ab" + fits.substr(0, 42));

    RegParamBytes unterminated = Sample("").Encode();
    // Filling offsets 0 to 45 removes the terminator too and stops just short of density at 46.
    // Decode must therefore stop by length, at 45 characters, and still read density as -20.
    std::memset(unterminated.data(), 'x', 46);
    EXPECT_EQ(RegParamRecord::Decode(unterminated).name, std::string(45, 'x'));
    EXPECT_EQ(RegParamRecord::Decode(unterminated).density, -20);
}

TEST(RegParamRecordTest, ANameWrittenOnWindowsIsReadAsCp932) {
    RegParamBytes bytes = Sample("").Encode();
    const char cp932[] = "\x90\x56\x95\xb7";  // 新聞
    // Four bytes leave out the literal's own terminator; the zeros of the encoded empty name end
    // the string. 0x90 cannot begin a UTF-8 character, so these bytes are not valid UTF-8.
    std::memcpy(bytes.data(), cp932, 4);
    EXPECT_EQ(RegParamRecord::Decode(bytes).name, "新聞");
}

class RegParamFileTest : public ::testing::Test {
protected:
    std::string Path() const { return folder_.path() + "/RegParam.prm"; }
    // Asks the file system rather than the RegParamFile, so it shows what has reached the disk
    // while the file is still open.
    std::uintmax_t Size() const { return std::filesystem::file_size(Path()); }

    testing_support::TempDir folder_;
};

TEST_F(RegParamFileTest, AppendsFillsAndReusesSlots) {
    RegParamFile file;
    // Nothing has been written at this path yet, so Open has to accept a missing file and start
    // with no records.
    ASSERT_TRUE(file.Open(Path()));
    EXPECT_EQ(file.FirstFreeSlot(), 0);
    int expected = 0;
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(file.WriteSlot(file.FirstFreeSlot(), Sample(name)), expected++);
    EXPECT_EQ(Size(), 3u * 92u);
    EXPECT_EQ(file.DeleteSlot(0), 0);
    EXPECT_EQ(file.LiveRecords().size(), 2u);
    EXPECT_EQ(file.FirstFreeSlot(), 0);
    // The deleted slot is filled before the file grows, which is why the size stays at three
    // records.
    EXPECT_EQ(file.WriteSlot(file.FirstFreeSlot(), Sample("D")), 0);
    EXPECT_EQ(Size(), 3u * 92u);

    RegParamRecord read;
    EXPECT_EQ(file.ReadSlot(0, read), 0);
    EXPECT_EQ(read.name, "D");
    // Slots 0 to 2 exist, so 3 is the first one out of range.
    EXPECT_EQ(file.ReadSlot(3, read), -1);
    EXPECT_EQ(file.DeleteSlot(7), -1);
    // A slot past the end or a negative one appends instead of leaving a gap: 9 lands at 3, and
    // then -1 lands at 4.
    EXPECT_EQ(file.WriteSlot(9, Sample("E")), 3);
    EXPECT_EQ(file.WriteSlot(-1, Sample("F")), 4);
}

TEST_F(RegParamFileTest, ATornFileKeepsItsWholeRecordsAndACopyOfItself) {
    std::string bytes;
    {
        const RegParamBytes first = Sample("Kept").Encode();
        bytes.assign(first.begin(), first.end());
        bytes.append(8, 'z');
    }
    testing_support::WriteFile(Path(), bytes);

    RegParamFile file;
    ASSERT_TRUE(file.Open(Path()));
    // Open itself cuts the 100 bytes back to one whole record, before any write. The copy compared
    // below still holds all 100.
    EXPECT_EQ(Size(), 92u);
    ASSERT_EQ(file.LiveRecords().size(), 1u);
    EXPECT_EQ(file.LiveRecords().front().record.name, "Kept");
    EXPECT_EQ(platform::ReadFileBytes(Path() + ".damaged"), bytes);
    EXPECT_EQ(file.WriteSlot(-1, Sample("Next")), 1);
}

TEST_F(RegParamFileTest, RecordsOnlyMarkedDeletedOrLiveAreListedByTheirPlace) {
    // The first record claims slot 5, the second a negative slot that is no
    // deletion mark.
    RegParamBytes first = Sample("Elsewhere").Encode();
    RegParamRecord::SetSlot(first, 5);
    RegParamBytes second = Sample("Junk").Encode();
    RegParamRecord::SetSlot(second, -7);
    std::string bytes(first.begin(), first.end());
    bytes.append(second.begin(), second.end());
    testing_support::WriteFile(Path(), bytes);

    RegParamFile file;
    ASSERT_TRUE(file.Open(Path()));
    const auto live = file.LiveRecords();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.front().slot, 0);
    // The junk record is not listed, yet its place does not count as free either, so the next free
    // slot is past both records.
    EXPECT_EQ(file.FirstFreeSlot(), 2);
}

TEST_F(RegParamFileTest, AFileThatCannotBeOpenedAnswersNotOpenAndStaysAsItIs) {
    // Permission bits do not stop root, so the refusals below depend on running with an ordinary
    // user's rights. The guard is a named local so that it lasts for the whole test.
    const testing_support::FilePermissionsApply asAUser;
    const RegParamBytes stored = Sample("Stored").Encode();
    testing_support::WriteFile(Path(), std::string(stored.begin(), stored.end()));
    // Mode 0444 can still be read, so this also shows that Open refuses a file it could not write
    // to.
    for (const mode_t mode : {mode_t{0444}, mode_t{0000}}) {
        // The trace prints the mode in decimal, so 0444 appears as 292.
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(Path().c_str(), mode), 0);
        RegParamFile file;
        EXPECT_FALSE(file.Open(Path()));
        RegParamRecord read;
        EXPECT_EQ(file.FirstFreeSlot(), scanfront::kRegParamNotOpen);
        EXPECT_EQ(file.ReadSlot(0, read), scanfront::kRegParamNotOpen);
        EXPECT_EQ(file.WriteSlot(0, Sample("X")), scanfront::kRegParamNotOpen);
        EXPECT_EQ(file.DeleteSlot(0), scanfront::kRegParamNotOpen);
        EXPECT_TRUE(file.LiveRecords().empty());
    }
    ASSERT_EQ(chmod(Path().c_str(), 0600), 0);
    // The length is unchanged after the refused writes and deletes of both passes.
    EXPECT_EQ(Size(), 92u);
}

}  // namespace
