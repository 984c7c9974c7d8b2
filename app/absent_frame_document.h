// The document as the program has it until the document, view and folder
// tree are built: no current folder, no viewer, nothing to show.
#pragma once

#include "app/frame_document.h"

class AbsentFrameDocument final : public FrameDocument {
public:
    std::string FolderPath() const override { return {}; }
    void SetFolderPath(const std::string&) override {}
    void CloseCurrentFolder() override {}
    void OpenFolderIfClosed(const std::string&) override {}
    void MakeListForThumbView(const std::string&, bool) override {}
    bool SelectFolderInTree(const std::string&) override { return false; }
    void SelectEntry(const ObjectKey&) override {}
    void OpenSelectedDocument() override {}
    bool InViewerMode() const override { return false; }
    bool LeaveViewerMode(bool) override { return true; }
    void DestroyLeadControl() override {}
};
