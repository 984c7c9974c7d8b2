// The temporary files a killed run of the program left in a document folder
// are removed when the folder is next selected; everything else stays, and
// so do the temporary files of a run that started after the cut-off.
#include "store/stale_temporary_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/paths.h"
#include "tests/support/test_environment.h"

namespace {

using platform::EntryKind;
using testing_support::TempDir;
using testing_support::WriteFile;

enum class Made { File, Folder, Link };

struct Entry {
    const char* name;
    Made made;
    bool beforeCutOff;
    bool swept;
};

constexpr Entry kEntries[] = {
    {"~mb.page-a1B2c3", Made::File, true, true},
    {"~mb.page-Zz9Yy8", Made::File, false, false},
    {"~mb.save.q1w2e3", Made::File, true, true},
    {"~mb.save.Q1W2E3", Made::File, false, false},
    {"~mb.capture-r4t5y6", Made::Folder, true, true},
    {"~mb.capture-R4T5Y6", Made::Folder, false, false},
    {"~mb.info.mdb.tmp-journal", Made::File, true, true},
    {"~mb.info.mdb.tmp", Made::File, true, false},
    {"~mb.info-20260101-120000.mdb", Made::File, true, false},
    {"~mb.page-notes.txt", Made::File, true, false},
    {"~mb.page-folder", Made::Folder, true, false},
    {"~mb.save.link01", Made::Link, true, false},
    {"photo.jpg", Made::File, true, false},
};

void Make(const std::string& path, Made made) {
    switch (made) {
        case Made::File:
            WriteFile(path, "x");
            break;
        case Made::Folder:
            WriteFile(path + "/image1.tif", "x");
            break;
        case Made::Link:
            ASSERT_EQ(::symlink("photo.jpg", path.c_str()), 0);
            break;
    }
}

timespec Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

TEST(SweepStaleTemporaryFilesTest, RemovesOnlyTheProgramsOwnTemporaryFilesFromBeforeItsStart) {
    TempDir folder;
    // Files get their times from a clock that may lag a tick behind.
    constexpr auto kTick = std::chrono::milliseconds(30);
    for (const Entry& entry : kEntries)
        if (entry.beforeCutOff) Make(folder / entry.name, entry.made);
    std::this_thread::sleep_for(kTick);
    const timespec cutOff = Now();
    std::this_thread::sleep_for(kTick);
    for (const Entry& entry : kEntries)
        if (!entry.beforeCutOff) Make(folder / entry.name, entry.made);

    int expected = 0;
    for (const Entry& entry : kEntries)
        expected += entry.swept ? 1 : 0;
    EXPECT_EQ(SweepStaleTemporaryFiles(folder.path(), cutOff), expected);
    for (const Entry& entry : kEntries) {
        EXPECT_EQ(platform::KindOf(folder / entry.name) == EntryKind::Missing, entry.swept)
            << entry.name;
    }
}

}  // namespace
