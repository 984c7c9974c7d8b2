// CDlgSearchFile: the folder and file page of the search sheet: the folder to
// search (typed, chosen from the history, browsed below the desktop root or
// "デスクトップ"), the kinds of files, an extension list, and a folder
// colour to filter by.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CFolderColorSwatch;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

struct SearchFileValues {
    std::string folder;
    bool subFolders = false;
    int fileKind = -1;  // 0 all, 1 pictures only, 2 all but pictures, 3 the extensions
    std::string extensions;
    bool colorFilter = false;
    int colorIndex = 0;  // 0 to 8
    std::vector<std::string> folderHistory;
    std::vector<std::string> extensionHistory;
};

class CDlgSearchFile final : public QWidget {
    Q_OBJECT

public:
    // Asks the user for a folder, starting at `start`; an empty answer when
    // the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;
    // Asks the user for a folder colour (0 to 8), -1 when the user cancels.
    using ColorChooser = std::function<int(QWidget* parent)>;
    // Asks the user for an extension list, starting from `list`; nothing
    // when the user cancels.
    using ExtensionChooser = std::function<std::optional<QString>(QWidget*, const QString& list)>;

    explicit CDlgSearchFile(QWidget* parent = nullptr);

    // The desktop root the folder browser starts at and names "デスクトップ".
    void SetDesktopRoot(const std::string& root) { desktopRoot_ = root; }
    // Stand-ins for the dialogs, for tests.
    void SetChoosers(FolderChooser folder, ColorChooser color, ExtensionChooser extensions);

    void Load(const SearchFileValues& values);
    void Store(SearchFileValues& values) const;

    void BrowseSearchFolder();

private:
    void FollowFileKind(int kind);
    void ChooseExtensions();
    void ChooseColor();
    void EnableColorFilter(bool on);

    QComboBox* folder_;
    QCheckBox* subFolders_;
    QButtonGroup* fileKind_;
    QComboBox* extensions_;
    QPushButton* extensionButton_;
    QCheckBox* colorFilter_;
    QPushButton* colorButton_;
    CFolderColorSwatch* swatch_;
    std::string desktopRoot_;
    FolderChooser chooseFolder_;
    ColorChooser chooseColor_;
    ExtensionChooser chooseExtensions_;
};
