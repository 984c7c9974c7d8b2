/*
 * Gathers where to search and which files to take, and moves that state to and from
 * SearchFileValues. The folder, colour and extension buttons each call a replaceable chooser
 * function, by default one that opens a modal dialog, and put its answer into a control unless the
 * user cancelled. The controls themselves hold the state: Store reads the boxes, the radio group
 * and the swatch. Which of them are enabled follows the file kind and the colour check box,
 * through FollowFileKind and EnableColorFilter.
 */
#include "search_pages/dlg_search_file.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dlg_color_choice.h"
#include "panes/folder_color_swatch.h"
#include "search/search_folder_text.h"
#include "search_pages/dlg_extension.h"
#include "search_pages/search_page_text.h"

namespace {

// The fileKind_ id of the choice that uses the extension box. It is also the last radio's layout
// row, so the box goes in row 3 + 1 = 4.
constexpr int kChosenExtensions = 3;

// getExistingDirectory returns an empty string on cancel, which BrowseSearchFolder takes as no
// choice.
QString BrowseWithFileDialog(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(
        parent, QString::fromUtf8("検索の対象となるフォルダを選択してください。"), start,
        QFileDialog::ShowDirsOnly);
}

// The result of exec is itself the answer: a colour index, or CDlgColorChoice::kCancelled.
int ChooseWithColorDialog(QWidget* parent) {
    CDlgColorChoice dialog(parent);
    return dialog.exec();
}

// Cancel gives nullopt rather than an empty string, so a user who removes every entry and presses
// OK can still clear the list.
std::optional<QString> ChooseWithExtensionDialog(QWidget* parent, const QString& list) {
    CDlgExtension dialog(CDlgExtension::kSearchMode, list, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.List();
}

QPushButton* NewButton(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

CDlgSearchFile::CDlgSearchFile(QWidget* parent)
    : QWidget(parent),
      folder_(new QComboBox(this)),
      subFolders_(new QCheckBox(QString::fromUtf8("サブフォルダも検索"), this)),
      fileKind_(new QButtonGroup(this)),
      extensions_(new QComboBox(this)),
      extensionButton_(NewButton("参照 ...", "browseExtensions", this)),
      colorFilter_(new QCheckBox(QString::fromUtf8("対象フォルダの色を指定"), this)),
      colorButton_(NewButton("色の選択", "chooseColor", this)),
      swatch_(new CFolderColorSwatch(this)),
      chooseFolder_(BrowseWithFileDialog),
      chooseColor_(ChooseWithColorDialog),
      chooseExtensions_(ChooseWithExtensionDialog) {
    folder_->setEditable(true);
    folder_->setObjectName("folder");
    extensions_->setEditable(true);
    extensions_->setObjectName("extensions");
    auto* browseButton = NewButton("参照...", "browseFolder", this);
    auto* desktopButton = NewButton("デスクトップ", "desktop", this);

    auto* kinds = new QGroupBox(QString::fromUtf8("対象ファイル"), this);
    auto* kindLayout = new QGridLayout(kinds);
    const char* kindTexts[] = {"登録ファイルすべて", "画像ファイルのみ", "画像ファイル以外",
                               "指定ファイルのみ"};
    for (int kind = 0; kind < 4; ++kind) {
        auto* radio = new QRadioButton(QString::fromUtf8(kindTexts[kind]), kinds);
        // The ids are the fileKind values of SearchFileValues, so the order of kindTexts must not
        // change on its own.
        fileKind_->addButton(radio, kind);
        kindLayout->addWidget(radio, kind, 0);
    }
    kindLayout->addWidget(extensions_, kChosenExtensions + 1, 0);
    kindLayout->addWidget(extensionButton_, kChosenExtensions + 1, 1);

    swatch_->setFixedSize(64, 24);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QString::fromUtf8("対象フォルダ："), this));
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browseButton);
    folderRow->addWidget(desktopButton);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(colorFilter_);
    colorRow->addWidget(colorButton_);
    colorRow->addWidget(swatch_);
    colorRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(subFolders_);
    layout->addWidget(kinds);
    layout->addLayout(colorRow);
    layout->addStretch();

    connect(browseButton, &QPushButton::clicked, this, &CDlgSearchFile::BrowseSearchFolder);
    // Enters the fixed desktop name as text, without opening the folder chooser.
    connect(desktopButton, &QPushButton::clicked, this,
            [this] { folder_->setEditText(PageText(std::string(search::kDesktopFolderName))); });
    connect(fileKind_, &QButtonGroup::idClicked, this, &CDlgSearchFile::FollowFileKind);
    connect(extensionButton_, &QPushButton::clicked, this, &CDlgSearchFile::ChooseExtensions);
    connect(colorFilter_, &QCheckBox::toggled, this, &CDlgSearchFile::EnableColorFilter);
    connect(colorButton_, &QPushButton::clicked, this, &CDlgSearchFile::ChooseColor);
    swatch_->LoadColorBitmaps();
}

// Replaces all three at once. Each must be callable, since calling an empty std::function throws
// when its button is pressed.
void CDlgSearchFile::SetChoosers(FolderChooser folder, ColorChooser color,
                                 ExtensionChooser extensions) {
    chooseFolder_ = std::move(folder);
    chooseColor_ = std::move(color);
    chooseExtensions_ = std::move(extensions);
}

void CDlgSearchFile::Load(const SearchFileValues& values) {
    FillHistoryBox(folder_, values.folderHistory, values.folder);
    FillHistoryBox(extensions_, values.extensionHistory, values.extensions);
    subFolders_->setChecked(values.subFolders);
    // A kind without a button, such as the default -1, gives null and means that no radio is to be
    // checked.
    QAbstractButton* kind = fileKind_->button(values.fileKind);
    if (kind != nullptr) {
        kind->setChecked(true);
    } else if (QAbstractButton* checked = fileKind_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one call and restored at once.
        fileKind_->setExclusive(false);
        checked->setChecked(false);
        fileKind_->setExclusive(true);
    }
    // setChecked does not emit idClicked, so the extension controls have to be updated by hand.
    FollowFileKind(values.fileKind);
    colorFilter_->setChecked(values.colorFilter);
    swatch_->setColorIndex(values.colorIndex);
    // toggled fires only on a change. Loading the state the box already has would otherwise leave
    // the button and swatch as they were.
    EnableColorFilter(values.colorFilter);
}

// Copies without checking anything, and leaves both history lists alone. The extension text and
// the colour are stored even when their choice is off, so they survive a later Load.
void CDlgSearchFile::Store(SearchFileValues& values) const {
    values.folder = folder_->currentText().toStdString();
    values.subFolders = subFolders_->isChecked();
    // -1 when no radio is checked, the same value Load accepts for that state.
    values.fileKind = fileKind_->checkedId();
    values.extensions = extensions_->currentText().toStdString();
    values.colorFilter = colorFilter_->isChecked();
    values.colorIndex = swatch_->colorIndex();
}

void CDlgSearchFile::BrowseSearchFolder() {
    // The chooser starts at the desktop root, and the same root is used below to turn the chosen
    // path into the text for the box.
    const QString chosen = chooseFolder_(this, PageText(desktopRoot_));
    if (chosen.isEmpty()) return;
    folder_->setEditText(PageText(search::ChosenFolderText(chosen.toStdString(), desktopRoot_)));
}

// Only id 3 enables the extension box and its button; every other value, -1 included, disables
// them.
void CDlgSearchFile::FollowFileKind(int kind) {
    const bool chosenExtensions = kind == kChosenExtensions;
    extensions_->setEnabled(chosenExtensions);
    extensionButton_->setEnabled(chosenExtensions);
}

void CDlgSearchFile::ChooseExtensions() {
    // The chooser starts from the box's present text, typed or picked. On nullopt that text stays.
    if (const auto list = chooseExtensions_(this, extensions_->currentText())) {
        extensions_->setEditText(*list);
    }
}

void CDlgSearchFile::ChooseColor() {
    const int color = chooseColor_(this);
    // Leaves the swatch at its previous colour.
    if (color == CDlgColorChoice::kCancelled) return;
    swatch_->setColorIndex(color);
    swatch_->update();
}

// Affects only what can be operated: the colour index stays in the swatch while the filter is off.
void CDlgSearchFile::EnableColorFilter(bool on) {
    colorButton_->setEnabled(on);
    swatch_->setEnabled(on);
    swatch_->update();
}
