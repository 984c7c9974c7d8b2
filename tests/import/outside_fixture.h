// What the tests of files from outside share: a document without windows
// over temporary folders, and the rows of a folder's database as text.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <string>
#include <vector>

#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/support/app_object.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace import_testing {

// A white PNG page of 4 x 4 pixels, its folders made on the way.
void Png(const std::string& path);

// "title.ext" per item of the folder, in item order, with " stack n/p" for
// a page, " text" for an attached text and " image" for an image.
std::vector<std::string> Rows(CFB3Doc& document, const std::string& folder);

// The names in the folder, sorted, the store's own files left out.
std::vector<std::string> Names(const std::string& folder);

// The inode of a file; 0 when it is missing.
unsigned long InodeOf(const std::string& path);

// The import a test's document works with; specialised where it needs
// arguments.
template <typename Import>
Import MakeImport() {
    return Import();
}

// A document without windows over the import `Import`.
template <typename Import>
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        testing_support::EnsureAppObject<QGuiApplication>();
        testing_support::UseOwnProgramFolder();
        document.SetWindows(&windows);
        document.SetPaneMode(PaneMode::Thumbnails);
    }

    std::vector<std::string> Rows(const std::string& folder) {
        return import_testing::Rows(document, folder);
    }

    testing_support::TempDir dir;
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeWindows windows;
    Import import = MakeImport<Import>();
    CFB3Doc document{profile, import};
};

using OutsideDocumentTest = DocumentTest<testing_support::FakeImport>;

}  // namespace import_testing
