// The permissions of new settings files: the program is started under a
// given file creation mask (as a child process, since the program reads the
// mask once, at start) and makes its settings files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_environment.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// Runs the probe in `folder` under `mask`; its exit status.
int RunProbeUnder(mode_t mask, const std::string& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(mask);
        ::execl(MB_SETTINGS_PROBE, MB_SETTINGS_PROBE, folder.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SettingsFileModeTest, NewSettingsFilesFollowTheUsersUmask) {
    const struct {
        mode_t mask;
        mode_t mode;
    } cases[] = {{077, 0600}, {022, 0644}, {002, 0664}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        testing_support::TempDir dir;
        ASSERT_EQ(RunProbeUnder(c.mask, dir.path()), 0);
        for (const char* name : {"MortenaB.conf", "info.ini"})
            EXPECT_EQ(ModeOf(dir / name), c.mode) << name;
    }
}

}  // namespace
