// DocumentTemplate: binds the document to the main frame. It owns the
// document and its hidden imaging control, makes the main view inside the
// frame, answers the frame's questions about the current folder and the
// viewer (FrameDocument) and the document's about its windows
// (DocumentWindows). Made once by the program, before the frame.
#pragma once

#include <QPointer>
#include <memory>

#include "app/document/document_windows.h"
#include "app/document/fb3_doc.h"
#include "app/frame_document.h"

class CFB3View;
class CLead;
class ViewerService;

class DocumentTemplate final : public FrameDocument, public DocumentWindows {
public:
    DocumentTemplate(ProfileStore& profile, ViewerService& viewer, ImportService& import);
    ~DocumentTemplate() override;
    DocumentTemplate(const DocumentTemplate&) = delete;
    DocumentTemplate& operator=(const DocumentTemplate&) = delete;

    CFB3Doc& Document() { return document_; }
    // The view; null before CreateView and after the frame has gone.
    CFB3View* View() const;
    // The frame the view was made in; null before CreateView.
    CMainFrame* Frame() const { return frame_; }

    // FrameDocument.
    bool CreateView(CMainFrame& frame, CommandRouter& router) override;
    std::string FolderPath() const override { return document_.CurrentFolderPath(); }
    void SetFolderPath(const std::string& path) override { document_.SetCurrentFolderPath(path); }
    void CloseCurrentFolder() override { document_.CloseCurrentFolder(); }
    void OpenFolderIfClosed(const std::string& path) override;
    void MakeListForThumbView(const std::string& folder, bool resetScroll) override {
        document_.MakeListForThumbView(folder, resetScroll);
    }
    void SetDesktop(const std::string& path) override;
    bool SelectFolderInTree(const std::string& path) override;
    void SelectEntry(const ObjectKey& key) override { document_.SelectEntryByKey(key); }
    void OpenSelectedDocument() override;
    bool ShowsThumbnails() const override;
    int ShownDocumentCount() const override;
    void SetThumbnailCaptionFontSize(int tenths) override;
    QWidget* ActivePane() const override;
    std::optional<int> ScanCapacity() override { return document_.ScanCapacity(); }
    void RegisterScannedImages() override { document_.RegisterScannedImages(); }
    bool InViewerMode() const override;
    bool LeaveViewerMode(bool ask) override;
    void DestroyLeadControl() override;

    // DocumentWindows.
    ThumbnailPaneApi& ThumbnailPane() override;
    ListPaneApi& ListPane() override;
    void ClearTreeSelection() override;
    imaging::ImagingControl* PrepareLeadControl(bool recreate) override;
    std::unique_ptr<DocumentNotice> ShowNotice(const std::string& caption,
                                               const std::string& mainText,
                                               const std::string& subText) override;
    std::unique_ptr<ImportProgress> ShowImportProgress() override;
    std::optional<std::vector<int>> AskPageOrder(const std::vector<ItemInfo>& pages) override;
    bool ChangeTitles(int index) override;
    const SettingsBlock& Settings() const override;

private:
    ProfileStore& profile_;
    ViewerService& viewer_;
    CFB3Doc document_;
    std::unique_ptr<CLead> lead_;
    CMainFrame* frame_ = nullptr;
    QPointer<CFB3View> view_;
};
