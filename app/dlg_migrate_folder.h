// CDlgMigrateFolder: the list of folders in which a migration looks for the
// earlier product's data, for the user to check and edit before it runs.
// Folders are added with the folder browser or by dropping folders or files
// (a file adds the folder holding it) and removed with the delete button;
// the list is sorted, holds each folder once, and can be confirmed only
// when it is not empty.
#pragma once

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

class CDropFileListBox;
class QPushButton;

class CDlgMigrateFolder final : public QDialog {
    Q_OBJECT

public:
    explicit CDlgMigrateFolder(QWidget* parent = nullptr);

    // The list shown when the dialog opens.
    void SetFolders(const std::vector<std::string>& folders);
    // The list in its order, after the dialog ended with OK.
    std::vector<std::string> GetFolders() const { return folders_; }

    // Adds the folder (one trailing "/" removed) unless the list holds it
    // already; enables OK.
    void AddFolder(const QString& path);
    // Adds each dropped path that exists: a folder itself, a file its folder.
    void AddDroppedPaths(const QStringList& paths);

    void accept() override;

private:
    void OnAdd();
    void OnDelete();
    void UpdateButtons();

    CDropFileListBox* list_;
    QPushButton* delete_;
    QPushButton* ok_;
    std::vector<std::string> folders_;
};
