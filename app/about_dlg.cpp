/*
 * Builds the whole dialog in its constructor: the icon beside two lines of text, and below them an
 * OK button that closes the dialog as accepted.
 */
#include "app/about_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/toolbar_art.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle(QString::fromUtf8("モルテナベルノのバージョン情報"));
    auto* icon = new QLabel;
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QString::fromUtf8("モルテナベルノ(R2b)")));
    texts->addWidget(new QLabel(QString::fromUtf8("Version 1.0 for Linux")));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Passing `this` installs the layout on the dialog, so the parentless widgets above, in the
    // nested rows too, become its children and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
