// What the tests of OCR runs over lists of pages share: a folder for the
// pages, a profile, the recorded messages, and the pages' text files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/profile_store.h"
#include "ocr/ocr_text_file.h"
#include "platform/atomic_file.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace ocr_test {

class OcrRunTest : public testing::Test {
protected:
    // `count` page paths in the sub-folder `folder` (made), first page first.
    std::vector<std::string> Pages(int count, const std::string& folder = "pages") const {
        std::vector<std::string> files;
        for (int i = 1; i <= count; ++i)
            files.push_back(dir / (folder + "/page" + std::to_string(i) + ".BMP"));
        std::filesystem::create_directories(dir / folder);
        return files;
    }
    // The pages that have a text file, 1 for the first.
    static std::vector<int> PagesWithText(const std::vector<std::string>& files) {
        std::vector<int> pages;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (std::filesystem::exists(ocr::OcrTextFilePath(files[i])))
                pages.push_back(static_cast<int>(i) + 1);
        }
        return pages;
    }
    static std::optional<std::string> TextOf(const std::string& image) {
        return platform::ReadFileBytes(ocr::OcrTextFilePath(image));
    }

    QApplication& application = testing_support::EnsureApplication();
    testing_support::TempDir dir;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::RecordingPrompterScope prompts;
};

}  // namespace ocr_test
