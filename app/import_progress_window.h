// The import progress dialog as an import sees it: shown over the main
// window, which stays disabled, from the object's making to its end.
#pragma once

#include "app/dlg_import_progress.h"
#include "app/document/import_progress.h"

class ImportProgressWindow final : public ImportProgress {
public:
    explicit ImportProgressWindow(QWidget* owner);
    ~ImportProgressWindow() override;
    ImportProgressWindow(const ImportProgressWindow&) = delete;
    ImportProgressWindow& operator=(const ImportProgressWindow&) = delete;

    CDlgImportProgress& Dialog() { return dialog_; }

    void SetFileIndex(int index) override { dialog_.SetFileIndex(index); }
    int FileIndex() const override { return dialog_.FileIndex(); }
    void SetFileCount(int count) override { dialog_.SetFileCount(count); }
    void SetFileName(const std::string& name) override;
    void SetFileNameStep(const std::string& step) override;
    void SetFileNameStatus(const std::string& status) override;
    void SetPos(int percent) override { dialog_.SetPos(percent); }
    bool CheckCancel() override { return dialog_.CheckCancel(); }

private:
    CDlgImportProgress dialog_;
};
