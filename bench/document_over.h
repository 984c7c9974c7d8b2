// The document of a benchmark over a folder of its own: the folder the
// holder's and the current one, the windows faked, the import a fake, the
// messages recorded.
#pragma once

#include <string>

#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "bench/scratch_folder.h"
#include "tests/app/document_fakes.h"
#include "tests/support/recording_prompter.h"

struct DocumentOver {
    explicit DocumentOver(const std::string& folder) {
        document.SetWindows(&windows);
        document.SetCurrentFolderPath(folder);
        document.Holder().SetPath(folder);
    }
    testing_support::RecordingPrompterScope prompts;
    ScratchFolder settings;
    ProfileStore profile{settings.path() + "/MortenaB.conf"};
    testing_support::FakeWindows windows;
    testing_support::FakeImport import;
    CFB3Doc document{profile, import};
};
