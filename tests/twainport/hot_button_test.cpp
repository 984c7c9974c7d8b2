/*
 * Checks when a scanner button request is passed on to a registered window and when it is held
 * back, with a temporary ini file, fake window endpoints and a clock the tests set. Register
 * writes the time, a state and the endpoint ids into the HOTBUTTON section, and Forward decides
 * from those entries, so the file is the state the calls share and a test can also write it
 * directly. Registering starts the five-second lock too, which is why tests move the clock before
 * they forward. A separate table at the end covers how the work folder is stored.
 */
#include "twainport/hot_button.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/private_profile.h"
#include "tests/support/test_environment.h"
#include "twainport/work_temp_dir.h"

namespace {

namespace profile = platform::profile;
using twainport::EndpointAnswer;
using twainport::HotButtonForward;

// Windows as handles the test declares, each with an endpoint id; records
// what is posted.
class FakeEndpoints final : public twainport::WindowEndpoints {
public:
    // An undeclared window gives id 0, and so does null, which the fixture never declares.
    std::uint32_t Open(void* window) override {
        const auto found = ids.find(window);
        return found != ids.end() ? found->second : 0;
    }
    // The answering set is looked at first, so a disabled window must be in both sets to give
    // WindowDisabled. Only delivered messages are recorded, which lets an empty list prove that
    // nothing was posted.
    EndpointAnswer Post(std::uint32_t id, std::int64_t wParam, std::int64_t lParam) override {
        if (!answering.contains(id)) return EndpointAnswer::NoAnswer;
        if (disabled.contains(id)) return EndpointAnswer::WindowDisabled;
        posts.push_back({id, wParam, lParam});
        return EndpointAnswer::Delivered;
    }

    struct PostRecord {
        std::uint32_t id;
        std::int64_t wParam;
        std::int64_t lParam;
        friend bool operator==(const PostRecord&, const PostRecord&) = default;
    };
    std::map<void*, std::uint32_t> ids;
    std::set<std::uint32_t> answering;
    std::set<std::uint32_t> disabled;
    std::vector<PostRecord> posts;
};

// The ini file keeps these ids as hex text without a prefix, so kMainId reads "1a2b01" there.
constexpr std::uint32_t kMainId = 0x1a2b01;
constexpr std::uint32_t kApplicationId = 0x1a2b02;

class HotButtonTest : public ::testing::Test {
protected:
    HotButtonTest() {
        endpoints_.ids = {{mainFrame(), kMainId}, {application(), kApplicationId}};
        endpoints_.answering = {kMainId, kApplicationId};
    }

    void* mainFrame() { return &windows_[0]; }
    void* application() { return &windows_[1]; }
    std::string Value(const char* key) const {
        return profile::GetString("HOTBUTTON", key, "<none>", file_);
    }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
    void Write(const char* key, const char* value) const {
        ASSERT_TRUE(profile::WriteString("HOTBUTTON", key, value, file_));
    }

    testing_support::TempDir folder_;
    std::string file_ = folder_ / "TwainScanner.ini";
    FakeEndpoints endpoints_;
    // In hex this is 6553f100, the text the tests expect in TICKCOUNT when the time is written at
    // the start.
    std::int64_t now_ = 1'700'000'000;
    // The clock reads now_ at each call, so a test moves time by changing the member. The button
    // is declared after the file name, endpoints and time it uses, because members are built in
    // that order.
    twainport::HotButton button_{file_, endpoints_, [this] { return now_; }};
    // Only the addresses matter: they serve as two distinct window handles.
    int windows_[2] = {};
};

TEST_F(HotButtonTest, RegisteringWritesTheTimeTheStateAndTheEndpoints) {
    EXPECT_TRUE(button_.Register(mainFrame(), application(), "mortenab /x Scanning:1"));
    EXPECT_EQ(Value("TICKCOUNT"), "6553f100");
    EXPECT_EQ(Value("STATE"), "1");
    EXPECT_EQ(Value("MAINFRAMEHAND"), "1a2b01");
    EXPECT_EQ(Value("APPLICATIONHAND"), "1a2b02");
    // The result tells only whether the command line carries the marker. The entries are written
    // either way, and the null application window empties its entry.
    EXPECT_FALSE(button_.Register(mainFrame(), nullptr, "mortenab")) << "not from the button";
    EXPECT_EQ(Value("APPLICATIONHAND"), "");
}

TEST_F(HotButtonTest, ANullMainWindowSetsStateZero) {
    // A valid registration comes first, so the 0 and the empty handle below must come from the
    // call with the null window.
    button_.Register(mainFrame(), application(), nullptr);
    EXPECT_FALSE(button_.Register(nullptr, application(), nullptr));
    EXPECT_EQ(Value("STATE"), "0");
    EXPECT_EQ(Value("MAINFRAMEHAND"), "");
    // Ten seconds on, the five-second lock can no longer be the reason for the refusal.
    now_ += 10;
    EXPECT_EQ(button_.Forward("Scanning:", 1, 2), HotButtonForward::Blocked);
    EXPECT_TRUE(endpoints_.posts.empty());
}

TEST_F(HotButtonTest, TwoForwardsWithinFiveSecondsPostOnce) {
    button_.Register(mainFrame(), nullptr, nullptr);
    struct Step {
        int secondsAfterRegistering;
        HotButtonForward expected;
    };
    // The wait runs from the last time written, and a refused forward does not restart it.
    // Registering keeps 0, so 4 is too soon and 5 posts and keeps 5; 9 is then 4 seconds later and
    // too soon, 10 posts, and the second 10 is 0 seconds later. Had the try at 4 been kept, 5
    // would have been refused.
    const Step steps[] = {
        {4, HotButtonForward::TooSoon},  {5, HotButtonForward::Posted},
        {9, HotButtonForward::TooSoon},  {10, HotButtonForward::Posted},
        {10, HotButtonForward::TooSoon},
    };
    const std::int64_t registered = now_;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.secondsAfterRegistering);
        now_ = registered + step.secondsAfterRegistering;
        EXPECT_EQ(button_.Forward("x Scanning: y", 7, -9), step.expected);
    }
    const FakeEndpoints::PostRecord post{kMainId, 7, -9};
    EXPECT_EQ(endpoints_.posts, (std::vector<FakeEndpoints::PostRecord>{post, post}));
}

// What the entries of the section, as another process or a damaged file
// left them, make of a forward.
TEST_F(HotButtonTest, TheKeptEntriesDecideTheForward) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> entries;
        HotButtonForward expected;
        const char* tickCountAfter;
    };
    // A TICKCOUNT of 0 lies far in the past, so the lock is open unless a case changes it.
    const std::map<std::string, std::string> free = {
        {"STATE", "1"}, {"MAINFRAMEHAND", "1a2b01"}, {"TICKCOUNT", "0"}};
    // Starts from a copy of the free entries, so a row names just the entry it changes.
    const auto with = [&free](std::map<std::string, std::string> changes) {
        std::map<std::string, std::string> entries = free;
        for (auto& [key, value] : changes)
            entries[key] = value;
        return entries;
    };
    // A forward past the lock writes the new time even when it ends Blocked, NoWindow or NoAnswer;
    // one that is too soon leaves the old time. The wide handle 1a2b01000000 must give NoWindow:
    // cut to 32 bits it would be 1000000, an id nobody answers, and give NoAnswer. An empty time
    // counts as none kept and stays empty, while junk is replaced.
    const Case cases[] = {
        {"a registered free window", free, HotButtonForward::Posted, "6553f100"},
        {"state 0 blocks a valid window", with({{"STATE", "0"}}), HotButtonForward::Blocked,
         "6553f100"},
        {"a state that reads as no number blocks", with({{"STATE", "busy"}}),
         HotButtonForward::Blocked, "6553f100"},
        {"an empty state does not block", with({{"STATE", ""}}), HotButtonForward::Posted,
         "6553f100"},
        {"no window", with({{"MAINFRAMEHAND", ""}}), HotButtonForward::NoWindow, "6553f100"},
        {"junk handle text", with({{"MAINFRAMEHAND", "window"}}), HotButtonForward::NoWindow,
         "6553f100"},
        {"a handle beyond 32 bits", with({{"MAINFRAMEHAND", "1a2b01000000"}}),
         HotButtonForward::NoWindow, "6553f100"},
        {"a handle beyond 64 bits", with({{"MAINFRAMEHAND", "11111111111111111a2b01"}}),
         HotButtonForward::NoWindow, "6553f100"},
        {"an endpoint that does not answer", with({{"MAINFRAMEHAND", "77"}}),
         HotButtonForward::NoAnswer, "6553f100"},
        {"no time kept: forwarded, none written", with({{"TICKCOUNT", ""}}),
         HotButtonForward::Posted, ""},
        {"junk time: forwarded, now written", with({{"TICKCOUNT", "later"}}),
         HotButtonForward::Posted, "6553f100"},
        {"a time kept two seconds ago", with({{"TICKCOUNT", "6553f0fe"}}),
         HotButtonForward::TooSoon, "6553f0fe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the section so that no entry or time from the case before decides this one.
        ASSERT_TRUE(profile::DeleteSection("HOTBUTTON", file_));
        for (const auto& [key, value] : c.entries)
            Write(key.c_str(), value.c_str());
        EXPECT_EQ(button_.Forward("Scanning:", 1, 2), c.expected);
        EXPECT_EQ(profile::GetString("HOTBUTTON", "TICKCOUNT", "", file_), c.tickCountAfter);
    }
}

TEST_F(HotButtonTest, ADisabledTargetGetsNothing) {
    // The id stays in the answering set, so the window is found and refuses, rather than not
    // answering.
    endpoints_.disabled = {kMainId};
    button_.Register(mainFrame(), nullptr, nullptr);
    now_ += 5;
    EXPECT_EQ(button_.Forward("Scanning:", 1, 2), HotButtonForward::WindowDisabled);
    EXPECT_TRUE(endpoints_.posts.empty());
}

// Only the first 511 bytes of a forwarded command line are looked at.
TEST_F(HotButtonTest, TheMarkerCountsWithinTheFirst511Bytes) {
    struct Case {
        std::size_t markerAt;
        HotButtonForward expected;
    };
    // The marker is 9 bytes long and must end within the limit: at 502 it ends with byte 511, at
    // 503 it would need 512.
    const Case cases[] = {{0, HotButtonForward::Posted},
                          {502, HotButtonForward::Posted},
                          {503, HotButtonForward::NotFromButton},
                          {600, HotButtonForward::NotFromButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markerAt);
        // Registering keeps the current time, so the clock has to move five seconds before the
        // forward can post.
        button_.Register(mainFrame(), nullptr, nullptr);
        now_ += 5;
        const std::string commandLine = std::string(c.markerAt, 'a') + "Scanning:";
        EXPECT_EQ(button_.Forward(commandLine.c_str(), 1, 2), c.expected);
        EXPECT_TRUE(button_.Register(mainFrame(), nullptr, commandLine.c_str()))
            << "registering looks at the whole line";
    }
    // The last registration was at this very moment, so NotFromButton instead of TooSoon shows
    // that the marker is checked before the time.
    EXPECT_EQ(button_.Forward(nullptr, 1, 2), HotButtonForward::NotFromButton);
    EXPECT_FALSE(button_.Register(mainFrame(), nullptr, nullptr));
}

TEST_F(HotButtonTest, LockingAndTheBusyStateSteerTheForward) {
    button_.Register(mainFrame(), application(), nullptr);
    // The busy state changes STATE but keeps the registered window: setting it back to 1 below is
    // enough to post again.
    button_.SetBusyState(0);
    now_ += 5;
    EXPECT_EQ(button_.Forward("Scanning:", 1, 2), HotButtonForward::Blocked);
    button_.SetBusyState(1);
    // The blocked forward wrote a new time as well, so another five seconds must pass.
    now_ += 5;
    EXPECT_EQ(button_.Forward("Scanning:", 1, 2), HotButtonForward::Posted);
    // Unlike the busy state, Lock also clears both handles, so the window has to be registered
    // again before anything can be posted.
    button_.Lock();
    EXPECT_EQ(Value("STATE"), "0");
    EXPECT_EQ(Value("MAINFRAMEHAND"), "");
    EXPECT_EQ(Value("APPLICATIONHAND"), "");
    now_ += 5;
    EXPECT_EQ(button_.Forward("Scanning:", 1, 2), HotButtonForward::Blocked);
}

// The folder is kept with its closing "/", within 259 bytes; a folder cut to
// fit would name another folder, so a longer one is refused.
TEST(WorkTempDirTest, TheFolderGetsItsSeparatorWithinTheCap) {
    testing_support::TempDir folder;
    const std::string file = folder / "TwainScanner.ini";
    struct Case {
        const char* name;
        std::optional<std::string> folder;
        bool expected;
        std::string kept;
    };
    // With its first byte replaced by "/" this is a 258-byte path, and the separator brings it to
    // the cap of 259. Put behind a "/" whole, it makes 259 bytes, and the separator would be byte
    // 260.
    const std::string fits(258, 'w');
    const Case cases[] = {
        {"separator added", "/home/u/scan", true, "/home/u/scan/"},
        {"separator kept", "/home/u/scan/", true, "/home/u/scan/"},
        {"258 bytes and the separator", "/" + fits.substr(1), true, "/" + fits.substr(1) + "/"},
        {"259 bytes ending in a separator", "/" + fits.substr(1) + "/", true,
         "/" + fits.substr(1) + "/"},
        {"259 bytes and a separator", "/" + fits, false, ""},
        {"300 bytes", "/" + std::string(299, 'w'), false, ""},
        {"empty", "", false, ""},
        {"none", std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An old folder is stored first, so the empty text after a refusal shows that the entry is
        // cleared and the old folder is not left in use.
        ASSERT_TRUE(profile::WriteString("SCANWORKDIR", "TMPSCANFILEDIR", "/before/", file));
        EXPECT_EQ(twainport::SetWorkTempDir(file, c.folder ? c.folder->c_str() : nullptr),
                  c.expected);
        EXPECT_EQ(profile::GetString("SCANWORKDIR", "TMPSCANFILEDIR", "<none>", file), c.kept);
    }
}

}  // namespace
