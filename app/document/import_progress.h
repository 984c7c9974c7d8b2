// What an import shows while it runs and how it hears of a cancel: which
// file of how many, the file's name with its current step or status, the
// bar's position, and the user's cancel request. The import progress dialog
// implements it over the main window; tests use a recording fake.
#pragma once

#include <string>

class ImportProgress {
public:
    virtual ~ImportProgress() = default;

    // The 1-based index of the file imported now and the number of files;
    // set by the caller before each file.
    virtual void SetFileIndex(int index) = 0;
    virtual int FileIndex() const = 0;
    virtual void SetFileCount(int count) = 0;

    // "%s をインポート中です。" with the name (kept for the two below).
    virtual void SetFileName(const std::string& name) = 0;
    // The name followed by `step` and " をインポート中です。".
    virtual void SetFileNameStep(const std::string& step) = 0;
    // The name followed by `status`.
    virtual void SetFileNameStatus(const std::string& status) = 0;
    // Lets waiting events run and moves the bar to `percent`.
    virtual void SetPos(int percent) = 0;
    // Lets waiting events run; true once the user has asked to cancel.
    virtual bool CheckCancel() = 0;
};
