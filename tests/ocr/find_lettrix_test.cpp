// Finding the OCR product through "E_Lettrix.ini" in the Windows folder.
#include "ocr/find_lettrix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "store/known_folders.h"
#include "tests/support/test_environment.h"

namespace {

// One state of the settings file and the product folder, with the version class that FindLettrix
// must give for it; 0 means that no usable product was found.
struct Case {
    const char* name;
    std::optional<std::string> ini;  // nothing: no settings file
    bool executable;                 // "e_lettrix.exe" in the product's folder
    int versionClass;
};

TEST(FindLettrixTest, TheSettingsFileGivesTheVersionClass) {
    testing_support::TempDir product;
    const std::string install = "INSTPATH=" + product.path() + "\n";
    // Versions 4 to 6 give their own number, 9.5 is held at 7 and 3.1 drops to 1. The 9.5 row also
    // shows that the section and key names match in either letter case. A missing executable gives
    // 0 even with a good version.
    const Case cases[] = {
        {"version 4.0", "[E_LETTRIX]\n" + install + "VERSION=4.0\n", true, 4},
        {"version 5.0", "[E_LETTRIX]\n" + install + "VERSION=5.0\n", true, 5},
        {"version 6.0", "[E_LETTRIX]\n" + install + "VERSION=6.0\n", true, 6},
        {"version 7.0", "[E_LETTRIX]\n" + install + "VERSION=7.0\n", true, 7},
        {"version 9.5", "[e_lettrix]\n" + install + "Version=9.5\n", true, 7},
        {"version 3.1", "[E_LETTRIX]\n" + install + "VERSION=3.1\n", true, 1},
        {"no version", "[E_LETTRIX]\n" + install, true, 0},
        {"version not a number", "[E_LETTRIX]\n" + install + "VERSION=new\n", true, 0},
        {"executable missing", "[E_LETTRIX]\n" + install + "VERSION=7.0\n", false, 0},
        {"no folder", "[E_LETTRIX]\nVERSION=7.0\n", true, 0},
        {"no settings file", std::nullopt, true, 0},
    };
    const std::string file = *GetWindowsFolder() + "E_Lettrix.ini";
    for (const Case& c : cases) {
        // Both files are removed before each case, because a case that writes none would otherwise
        // see those of the case before. Removing a file that does not exist is no error here.
        std::filesystem::remove(file);
        if (c.ini) testing_support::WriteFile(file, *c.ini);
        std::filesystem::remove(product / "e_lettrix.exe");
        if (c.executable) testing_support::WriteFile(product / "e_lettrix.exe", "");
        // A marker value: the folder may be written only when a product is found, so every case of
        // class 0 must leave it as it is.
        std::string folder = "untouched";
        EXPECT_EQ(ocr::FindLettrix(&folder), c.versionClass) << c.name;
        EXPECT_EQ(folder, c.versionClass > 0 ? product.path() : "untouched") << c.name;
        EXPECT_EQ(ocr::FindLettrix(), c.versionClass) << c.name;
    }
    // This file lies in the Windows folder and not in the temporary one, so nothing else here
    // deletes it, and a later test could read it.
    std::filesystem::remove(file);
}

}  // namespace
