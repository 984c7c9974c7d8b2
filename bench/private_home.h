// What the benchmarks of the program's windows share: a private HOME with
// its XDG folders for this process and the programs it starts, and one
// application object, offscreen unless QT_QPA_PLATFORM names another.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <string>

// A private HOME with its XDG folders, set for this process and handed to
// the programs it starts.
class PrivateHome {
public:
    PrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbbench.XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string folder = root_ + "/" + name;
            ::mkdir(folder.c_str(), 0700);
            ::setenv(name, folder.c_str(), 1);
        }
        // Offscreen unless the caller chose a display (the X server of xvfb-run).
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~PrivateHome() { std::filesystem::remove_all(root_); }
    std::string SocketPath() const {
        return root_ + "/XDG_RUNTIME_DIR/Corvanta-MortenaB/KVTFilingInstTag";
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// The benchmark process's one application object, offscreen, over a private
// HOME.
inline QApplication& Application() {
    static PrivateHome home;
    static int argc = 1;
    static char name[] = "mortenab-bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}
