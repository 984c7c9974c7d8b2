// What the tests of files from outside share: a document without windows
// over temporary folders, and the rows of a folder's database as text.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <string>
#include <vector>

#include "app/fb3_doc.h"
#include "app/profile_store.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/support/app_object.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace import_testing {

// A white PNG page of 4 x 4 pixels, its folders made on the way.
void Png(const std::string& path);

class OutsideDocumentTest : public ::testing::Test {
protected:
    OutsideDocumentTest() {
        testing_support::EnsureAppObject<QGuiApplication>();
        testing_support::UseOwnProgramFolder();
        document.SetWindows(&windows);
        document.SetPaneMode(CFB3Doc::kThumbnailMode);
    }

    // "title.ext" per item of the folder, in item order, with " stack n/p"
    // for a page, " text" for an attached text and " image" for an image.
    std::vector<std::string> Rows(const std::string& folder);

    // The inode of a file; 0 when it is missing.
    static unsigned long InodeOf(const std::string& path);

    testing_support::TempDir dir;
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeWindows windows;
    testing_support::FakeImport import;
    CFB3Doc document{profile, import};
};

}  // namespace import_testing
