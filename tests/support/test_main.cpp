// The main of every test program: points HOME and the XDG folders into a
// private temporary folder, selects Qt's offscreen platform, then runs the
// tests.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string root = (fs::temp_directory_path() / "mbhome.XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr) return 2;
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const std::string folder = root + "/" + name;
        ::mkdir(folder.c_str(), 0700);
        ::setenv(name, folder.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code error;
    fs::remove_all(root, error);
    return result;
}
