/*
 * Checks how a second start of the program finds the running one and hands its request over. The
 * lock tests cover the private folder and the lock file that decide which instance is first; the
 * socket tests cover the request's way to that instance. There the server lives in the test's
 * thread and works through its event loop, while the blocking client runs in a second thread, so
 * the test has to keep processing events until the client reports that it is done. The folder
 * tests depend on XDG_RUNTIME_DIR, which is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <thread>

#include "app/instance_lock.h"
#include "app/request_client.h"
#include "app/request_server.h"
#include "platform/local_socket.h"
#include "tests/support/app_object.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

QCoreApplication& Application() {
    return testing_support::EnsureAppObject<QCoreApplication>();
}

// lstat looks at a symbolic link itself, not at its target. A path that can't be read gives 0, the
// same as a file without permission bits.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(InstanceLockTest, TheFirstHoldsTheLockAndTheNextFindsItRunning) {
    Application();
    const auto folder = InstanceFolder();
    ASSERT_TRUE(folder);
    // XDG_RUNTIME_DIR has to be set for this test: a std::string can't be built from the null that
    // getenv gives otherwise.
    EXPECT_EQ(*folder, std::string(std::getenv("XDG_RUNTIME_DIR")) + "/Corvanta-MortenaB");
    EXPECT_EQ(ModeOf(*folder), 0700u);
    {
        // The inner block ends the life of `first`, which frees the lock; that is why `afterwards`
        // can be First while `second` could not.
        InstanceLock first(*folder);
        EXPECT_EQ(first.TryAcquire(), InstanceLock::State::First);
        InstanceLock second(*folder);
        EXPECT_EQ(second.TryAcquire(), InstanceLock::State::Running);
        EXPECT_EQ(second.SocketPath(), *folder + "/KVTFilingInstTag");
    }
    InstanceLock afterwards(*folder);
    EXPECT_EQ(afterwards.TryAcquire(), InstanceLock::State::First);
}

TEST(InstanceLockTest, ALockLeftByAnInstanceThatDiedIsTakenOver) {
    TempDir dir;
    // The lock file of a process that no longer runs.
    testing_support::WriteFile(dir / "hPrevKVTFilingInst.lock", "999999\nmortenab\n\n");
    InstanceLock lock(dir.path());
    EXPECT_EQ(lock.TryAcquire(), InstanceLock::State::First);
}

// Two cases: a symbolic link in the folder's place is refused even though it leads to a real
// folder, while a real folder open to everyone is accepted and narrowed to 0700.
TEST(InstanceLockTest, AFolderThatIsNotOurOwnIsRefused) {
    TempDir dir;
    // Kept to be put back at the end, as later tests read the same variable. The checks in between
    // are EXPECTs, so a failed one doesn't skip the restoring.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    std::filesystem::create_directories(dir / "elsewhere");
    ::symlink((dir / "elsewhere").c_str(), (dir / "Corvanta-MortenaB").c_str());
    EXPECT_EQ(InstanceFolder(), std::nullopt);
    // Removes the link, not the folder it points to, so a real folder can be made under that name.
    std::filesystem::remove(dir / "Corvanta-MortenaB");
    std::filesystem::create_directories(dir / "Corvanta-MortenaB");
    ::chmod((dir / "Corvanta-MortenaB").c_str(), 0777);
    EXPECT_EQ(InstanceFolder(), dir / "Corvanta-MortenaB");
    EXPECT_EQ(ModeOf(dir / "Corvanta-MortenaB"), 0700u);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// A running instance's server in this thread; the sending end runs in a
// thread of its own, as it would in another process.
class RequestSocketTest : public ::testing::Test {
protected:
    void SetUp() override { Application(); }

    // SendHandOver blocks until it has a result, and the server can only answer while this thread
    // processes events; calling it here directly would leave the server unable to reply. `result`
    // is read after the join, when the sender no longer writes it.
    HandOverResult Send(const HandOverRequest& request, HandOverTiming timing = {}) {
        HandOverResult result = HandOverResult::NotDelivered;
        std::atomic<bool> done = false;
        std::thread sender([&] {
            result = SendHandOver(socket, request, timing);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        sender.join();
        return result;
    }

    // Writes raw bytes to the server and returns what it answers.
    std::string Raw(const std::string& bytes, std::chrono::milliseconds wait = 3s) {
        std::string answer;
        std::atomic<bool> done = false;
        std::thread sender([&] {
            const platform::SocketHandle client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            const sockaddr_un address = platform::AddressOf(socket);
            // MSG_NOSIGNAL turns a connection closed early by the server into a failed send, where
            // SIGPIPE would end the test program. If connecting or sending fails, the answer stays
            // empty.
            if (::connect(client.get(), reinterpret_cast<const sockaddr*>(&address),
                          sizeof address) == 0 &&
                ::send(client.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(bytes.size())) {
                pollfd readable{client.get(), POLLIN, 0};
                char buffer[64];
                ssize_t read = 0;
                // Reads until the server closes the connection. `wait` starts anew with each poll,
                // so it limits the silence between pieces, not the whole exchange.
                while (::poll(&readable, 1, static_cast<int>(wait.count())) > 0 &&
                       (read = ::recv(client.get(), buffer, sizeof buffer, 0)) > 0) {
                    answer.append(buffer, static_cast<std::size_t>(read));
                }
            }
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        sender.join();
        return answer;
    }

    // The folder and `handled` are declared before the server and so outlive it; its socket lies
    // in the one and its callback writes to the other.
    TempDir dir;
    std::string socket = dir / "KVTFilingInstTag";
    std::vector<HandOverRequest> handled;
    RequestServer server{[this](const HandOverRequest& request) {
                             handled.push_back(request);
                             return true;
                         },
                         300};
};

TEST_F(RequestSocketTest, ARequestIsHandedOverOnceAndAnsweredQueued) {
    ASSERT_TRUE(server.Listen(socket));
    const HandOverRequest request{RequestKind::CommandLineImport, "\"/home/u/a b.tif\""};
    EXPECT_EQ(Send(request), HandOverResult::Queued);
    // The text must arrive unchanged, with its quotes and the space in the path.
    EXPECT_EQ(handled, std::vector<HandOverRequest>{request});
    EXPECT_EQ(ModeOf(socket) & 0077, 0u);
}

TEST_F(RequestSocketTest, JunkOnTheSocketIsRefusedAndNothingIsHandled) {
    ASSERT_TRUE(server.Listen(socket));
    EXPECT_EQ(Raw("GET / HTTP/1.0\r\n\r\n"), "refused\n");
    // Properly encoded, yet refused for its content: the path is relative.
    EXPECT_EQ(Raw(EncodeHandOver({RequestKind::CommandLineImport, "\"relative.tif\""})),
              "refused\n");
    EXPECT_EQ(Raw("MBHO"), "refused\n");  // never finished: refused when its time is up
    EXPECT_TRUE(handled.empty());
    // A good request after the three bad ones shows that the server still serves, and the count of
    // 1 that none of those was handled.
    EXPECT_EQ(Send({RequestKind::HotScan, ""}), HandOverResult::Queued);
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(RequestSocketTest, ARequestSentBeforeTheInstanceListensIsDeliveredOnceItDoes) {
    HandOverResult result = HandOverResult::NotDelivered;
    std::atomic<bool> done = false;
    // Send is not used here, because it returns only when the client is done, and Listen has to be
    // called while the client is still trying.
    std::thread sender([&] {
        result = SendHandOver(socket, {RequestKind::HotScan, ""});
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    // Leaves the client without a listener for 300 ms, so the default timing has to keep trying
    // for longer than that.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(server.Listen(socket));
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    EXPECT_EQ(result, HandOverResult::Queued);
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(RequestSocketTest, NoInstanceListeningIsNotDeliveredWithinTheBound) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Send({RequestKind::HotScan, ""}, {200ms, 200ms}), HandOverResult::NotDelivered);
    // Far above the two 200 ms limits, so a slow machine doesn't fail the test but an endless
    // retry does.
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(RequestSocketTest, ASocketLeftByAnInstanceThatEndedIsReplaced) {
    // An ordinary file is enough here: binding a Unix socket fails on any existing path, so Listen
    // has to clear it first.
    testing_support::WriteFile(socket, "stale");
    ASSERT_TRUE(server.Listen(socket));
    EXPECT_EQ(Send({RequestKind::None, ""}), HandOverResult::Queued);
}

}  // namespace
