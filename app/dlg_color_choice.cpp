/*
 * Builds a grid of picture buttons, one for each folder colour, and closes with the colour's
 * number as the dialog result. Cancelling goes through the overridden reject().
 */
#include "app/dlg_color_choice.h"

#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>

#include "app/folder_tree_icons.h"
#include "panes/folder_color_swatch.h"

namespace {

constexpr int kFirstButton = 1060;
constexpr int kColumns = 3;

}  // namespace

CDlgColorChoice::CDlgColorChoice(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("色の変更"));
    auto* layout = new QGridLayout(this);
    for (int colour = 0; colour < kFolderColourCount; ++colour) {
        const QPixmap picture = QPixmap::fromImage(FolderColorPicture(colour));
        auto* button = new QPushButton(this);
        // Colour 4 becomes "c1064" and sits in row 1, column 1.
        button->setObjectName(QString("c%1").arg(kFirstButton + colour));
        button->setIcon(picture);
        button->setIconSize(picture.size());
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, colour] { done(colour); });
        layout->addWidget(button, colour / kColumns, colour % kColumns);
    }
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("c2");
    connect(cancel, &QPushButton::clicked, this, &CDlgColorChoice::reject);
    layout->addWidget(cancel, kFolderColourCount / kColumns, kColumns - 1);
}

void CDlgColorChoice::reject() {
    // QDialog::reject() would answer 0, which is a valid colour here. Escape and the window's
    // close button also arrive through reject(), so they give -1 too.
    done(kCancelled);
}
