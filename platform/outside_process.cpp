/*
 * Spawns one child at a time and follows it through a small state machine. Start leaves the object
 * Running with a pid, a deadline and perhaps a descriptor; Poll then moves it to Exited, TimedOut
 * or Released, and Kill to Killed. Nothing watches the deadline in the background, so a time-out
 * takes effect only when Poll or Wait is called. The pid is valid only while Running, and each way
 * out of that state hands the child to a reap before forgetting the pid.
 */
#include "platform/outside_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/paths.h"

extern char** environ;

namespace platform {

namespace {

// Wait sleeps this long between polls, so it may notice an end or a time-out that much late.
constexpr std::chrono::milliseconds kWaitStep{5};

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Our environment with HOME and TMPDIR replaced by the command's, where it
// gives them.
std::vector<std::string> ChildEnvironment(const OutsideCommand& command) {
    const std::pair<std::string_view, const std::string*> replaced[] = {
        {"HOME=", &command.home}, {"TMPDIR=", &command.tempDir}};
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // The names include the equals sign, so HOME= does not match HOMEPAGE=. Inherited entries
        // are dropped before the new ones are added, which leaves the child a single value for
        // each replaced name.
        const bool replace = std::ranges::any_of(replaced, [&](const auto& r) {
            return !r.second->empty() && variable.starts_with(r.first);
        });
        if (!replace) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : replaced) {
        if (!value->empty()) variables.push_back(std::string(name) + *value);
    }
    return variables;
}

// The pointers lead into the given strings, so the vector must stay alive and unchanged until the
// spawn is done. The null at the end marks where the array stops.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The spawn attributes of a child in a group of its own, with no signal
// blocked and every signal at its default action.
class SpawnAttributes {
public:
    SpawnAttributes() {
        ok_ = ::posix_spawnattr_init(&attributes_) == 0;
        sigset_t none;
        sigset_t all;
        ::sigemptyset(&none);
        ::sigfillset(&all);
        ::sigdelset(&all, SIGKILL);
        ::sigdelset(&all, SIGSTOP);
        // Group 0 makes the child's pid its group id as well, which is what lets KillGroupAndReap
        // address the group as -pid. SIGKILL and SIGSTOP were left out of the set because their
        // action cannot be changed.
        ok_ = ok_ &&
              ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP |
                                                           POSIX_SPAWN_SETSIGMASK |
                                                           POSIX_SPAWN_SETSIGDEF) == 0 &&
              ::posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
              ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
              ::posix_spawnattr_setsigdefault(&attributes_, &all) == 0;
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    bool ok() const { return ok_; }
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// Standard input, output and error of the child on /dev/null.
class NullStreams {
public:
    NullStreams() {
        // The actions run in the order they are added: descriptor 2 is a copy of 1, so 1 must be
        // opened first.
        ok_ = ::posix_spawn_file_actions_init(&actions_) == 0 &&
              ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              ::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
              ::posix_spawn_file_actions_adddup2(&actions_, 1, 2) == 0;
    }
    ~NullStreams() { ::posix_spawn_file_actions_destroy(&actions_); }
    NullStreams(const NullStreams&) = delete;
    NullStreams& operator=(const NullStreams&) = delete;

    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// Kills whatever is left in the child's group, then reaps the child; its
// wait status.
int Reap(pid_t pid) {
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then simply repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The kill must come before the reap: until it is reaped the child keeps its pid, so -pid cannot
// yet name some other group.
int KillGroupAndReap(pid_t pid) {
    ::kill(-pid, SIGKILL);
    return Reap(pid);
}

}  // namespace

std::string FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (name.empty() || name.find('/') != std::string_view::npos || path == nullptr) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        // Empty and relative PATH entries are skipped, since they depend on the current folder and
        // would not give the absolute path Start requires.
        if (!folder.starts_with('/')) continue;
        const std::string candidate = JoinPath(folder, name);
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

OutsideProcess::~OutsideProcess() {
    Kill();
}

bool OutsideProcess::Start(const OutsideCommand& command) {
    Kill();
    // Reset before the checks, so that a failed start reads as NotStarted with code -1 and not as
    // the previous run's result.
    state_ = OutsideState::NotStarted;
    exitCode_ = -1;
    if (!command.program.starts_with('/') || !IsExecutableFile(command.program)) return false;
    // By convention the first argument is the program itself; the command's own arguments follow
    // it.
    std::vector<std::string> argumentTexts{command.program};
    argumentTexts.insert(argumentTexts.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> environmentTexts = ChildEnvironment(command);
    const std::vector<char*> arguments = Pointers(argumentTexts);
    const std::vector<char*> environment = Pointers(environmentTexts);
    const SpawnAttributes attributes;
    const NullStreams streams;
    if (!attributes.ok() || !streams.ok()) return false;
    pid_t pid = -1;
    if (::posix_spawn(&pid, command.program.c_str(), streams.get(), attributes.get(),
                      arguments.data(), environment.data()) != 0) {
        return false;
    }
    pid_ = pid;
    // Without pidfd support (before Linux 5.3) there is no descriptor and the
    // caller polls.
    endDescriptor_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    state_ = OutsideState::Running;
    // The steady clock keeps the time-out unaffected by changes to the system time.
    deadline_ = std::chrono::steady_clock::now() + command.timeout;
    release_ = command.release;
    return true;
}

OutsideState OutsideProcess::Poll() {
    if (state_ != OutsideState::Running) return state_;
    // With WNOHANG the call also succeeds when the child is still running, leaving the pid field
    // zero, so the field is cleared here and compared below.
    siginfo_t info{};
    // The child is looked at without being reaped, so that its group still
    // exists while whatever it left running in it is killed.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
        Reaped(release_ ? Reap(pid_) : KillGroupAndReap(pid_));
        return state_;
    }
    // The deadline is tested only after the check for an end, so a child that finished in time but
    // is polled late still counts as Exited.
    if (std::chrono::steady_clock::now() < deadline_) return state_;
    if (release_) {
        Release();
    } else {
        KillGroup(OutsideState::TimedOut);
    }
    return state_;
}

OutsideState OutsideProcess::Wait() {
    while (Poll() == OutsideState::Running)
        std::this_thread::sleep_for(kWaitStep);
    return state_;
}

void OutsideProcess::Kill() {
    // The guard is essential: outside Running the pid is -1, and waitpid with -1 would reap any
    // child of this process.
    if (state_ == OutsideState::Running) KillGroup(OutsideState::Killed);
}

void OutsideProcess::KillGroup(OutsideState state) {
    KillGroupAndReap(pid_);
    Forget();
    state_ = state;
    exitCode_ = -1;
}

void OutsideProcess::Release() {
    // The thread takes its own copy of the pid, because Forget clears the member at once and the
    // object may be gone long before the child ends.
    std::thread([pid = pid_] { Reap(pid); }).detach();
    Forget();
    state_ = OutsideState::Released;
    exitCode_ = -1;
}

void OutsideProcess::Reaped(int status) {
    Forget();
    state_ = OutsideState::Exited;
    // A child that returned 3 gives 3; one ended by a signal has no exit status and gives -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void OutsideProcess::Forget() {
    pid_ = -1;
    if (endDescriptor_ >= 0) ::close(endDescriptor_);
    endDescriptor_ = -1;
}

}  // namespace platform
