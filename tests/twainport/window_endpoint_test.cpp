/*
 * Posts hot-button messages to window endpoints through their sockets, then checks both the answer
 * the poster gets and what the window recorded. The fixture ties a recording window, an endpoint
 * made for it and a flag that stands for the window being enabled. A test calls Listen first,
 * takes the id the endpoint then has and posts to that id. Poster and receiver share this one
 * process, so the requests run through a helper that keeps events pumping while they wait for an
 * answer.
 */
#include "twainport/window_endpoint.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/registered_messages.h"
#include "tests/support/qt_application.h"
#include "tests/support/test_environment.h"
#include "tests/twainport/hot_scan_testing.h"
#include "twainport/hot_scan_post.h"

namespace {

using twainport::EndpointAnswer;

using Window = twainport_testing::RecordingWindow<QObject>;
using twainport_testing::ReceivedMessage;

class WindowEndpointTest : public ::testing::Test {
protected:
    WindowEndpointTest() {
        testing_support::EnsureApplication();
        // The callback captures the fixture and reads enabled_ when it is called, so a test can
        // switch the window off after Listen has run.
        endpoint_ = new twainport::WindowEndpoint(&window_, [this] { return enabled_; });
    }

    // The user says whose endpoint is meant and defaults to the one running the test; a test
    // passes another uid to address an endpoint that is not its own.
    EndpointAnswer Post(std::uint32_t id, std::int64_t wParam, std::int64_t lParam,
                        uid_t user = ::getuid()) {
        return twainport_testing::PostWhilePumping(
            [=] { return twainport::PostHotScanMessage(id, wParam, lParam, user); });
    }

    Window window_;
    bool enabled_ = true;
    twainport::WindowEndpoint* endpoint_;
};

TEST_F(WindowEndpointTest, AnEnabledWindowGetsTheRegisteredMessage) {
    ASSERT_TRUE(endpoint_->Listen());
    EXPECT_NE(endpoint_->id(), 0u);
    // The negative second value shows that the sign survives the trip through the request.
    EXPECT_EQ(Post(endpoint_->id(), 12, -34), EndpointAnswer::Delivered);
    const int number = platform::RegisterMessageName("POSTTWAINPORTHOTSCANMESSAGE");
    EXPECT_EQ(window_.messages, (std::vector<ReceivedMessage>{{number, 12, -34}}));
}

TEST_F(WindowEndpointTest, TheSocketIsTheUsersOwnInThePrivateFolder) {
    ASSERT_TRUE(endpoint_->Listen());
    const auto path = twainport::WindowEndpointPath(endpoint_->id());
    ASSERT_TRUE(path);
    struct stat socketStatus {
    }, folder{};
    // lstat does not follow links, so a symbolic link to a socket would fail the S_ISSOCK check
    // below.
    ASSERT_EQ(::lstat(path->c_str(), &socketStatus), 0);
    ASSERT_EQ(::lstat(path->substr(0, path->rfind('/')).c_str(), &folder), 0);
    EXPECT_TRUE(S_ISSOCK(socketStatus.st_mode));
    EXPECT_EQ(socketStatus.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// Nothing reaches a window that is disabled, that is gone, or that is
// served by an endpoint other than the user's own.
TEST_F(WindowEndpointTest, NothingReachesAWindowThatCannotTakeIt) {
    ASSERT_TRUE(endpoint_->Listen());
    // The id is kept in a local because it is still needed after the endpoint has been deleted.
    const std::uint32_t id = endpoint_->id();
    enabled_ = false;
    EXPECT_EQ(Post(id, 1, 2), EndpointAnswer::WindowDisabled);
    // Enabled again, so that the refusals below come from the user or the id and not from the
    // flag.
    enabled_ = true;
    EXPECT_EQ(Post(id, 1, 2, ::getuid() + 1), EndpointAnswer::NoAnswer)
        << "an endpoint of another user";
    EXPECT_EQ(Post(id + 1, 1, 2), EndpointAnswer::NoAnswer) << "an id nobody listens under";
    EXPECT_EQ(Post(0, 1, 2), EndpointAnswer::NoAnswer);
    delete endpoint_;
    EXPECT_FALSE(std::filesystem::exists(*twainport::WindowEndpointPath(id)))
        << "the socket goes with its endpoint";
    EXPECT_EQ(Post(id, 1, 2), EndpointAnswer::NoAnswer);
    EXPECT_TRUE(window_.messages.empty());
}

// A request that is not a hot-button post gets no answer and reaches no
// window.
TEST_F(WindowEndpointTest, ARequestOfAnotherKindIsClosedUnanswered) {
    ASSERT_TRUE(endpoint_->Listen());
    const std::string path = *twainport::WindowEndpointPath(endpoint_->id());
    const ssize_t answered = twainport_testing::PostWhilePumping([path] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // -2 stays if connecting or sending fails, which keeps those failures apart from recv's
        // own -1 and from the 0 of a closed connection.
        ssize_t got = -2;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // The junk is exactly as long as a real request, so it is turned away for its content
            // and not for its length.
            const std::string junk(sizeof(twainport::HotScanRequest), 'x');
            char answer = 0;
            if (::send(fd, junk.data(), junk.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(junk.size())) {
                got = ::recv(fd, &answer, 1, 0);
            }
        }
        ::close(fd);
        return got;
    });
    EXPECT_EQ(answered, 0) << "closed without an answer";
    EXPECT_TRUE(window_.messages.empty());
}

// A plain file put where an endpoint's socket would be is not spoken to.
TEST_F(WindowEndpointTest, AFileInPlaceOfTheSocketGetsNothing) {
    // This id does not come from Listen; the path for it can be asked for all the same.
    const std::uint32_t id = 0x7f0001;
    testing_support::WriteFile(*twainport::WindowEndpointPath(id), "not a socket");
    EXPECT_EQ(Post(id, 1, 2), EndpointAnswer::NoAnswer);
}

// Two windows of one process each have an endpoint of their own.
TEST_F(WindowEndpointTest, EachWindowHasItsOwnId) {
    Window other;
    auto* second = new twainport::WindowEndpoint(&other, [] { return true; });
    ASSERT_TRUE(endpoint_->Listen());
    ASSERT_TRUE(second->Listen());
    EXPECT_NE(endpoint_->id(), second->id());
    EXPECT_EQ(Post(second->id(), 5, 6), EndpointAnswer::Delivered);
    EXPECT_TRUE(window_.messages.empty());
    EXPECT_EQ(other.messages.size(), 1u);
}

}  // namespace
