/*
 * Runs the sheet on its own copy of the settings, values_. A page loads from that copy when its
 * tab is first shown, must pass its checks before the user can move to another tab, and writes
 * back only on OK, so Cancel leaves the copy as it was passed in. shown_ records which pages were
 * loaded, and current_ is the page whose checks come next.
 */
#include "app/dlg_kankyo_prop_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/control_id.h"
#include "app/dlg_kankyo_image.h"
#include "app/dlg_kankyo_ocr.h"
#include "app/dlg_kankyo_scan.h"
#include "app/dlg_kankyo_show.h"
#include "app/dlg_kankyo_viewer.h"

CDlgKankyoPropSheet::CDlgKankyoPropSheet(const SettingsBlock& values,
                                         const KankyoSheetServices& services, QWidget* parent)
    : QDialog(parent), values_(values), tabs_(new QTabWidget(this)) {
    setWindowTitle(QString::fromUtf8("環境設定"));
    setObjectName("KankyoPropSheet");
    const std::pair<CKankyoPage*, const char*> pages[] = {
        {new CDlgKankyoScan(this), "スキャン"},
        {new CDlgKankyoImage(this), "画像登録"},
        {new CDlgKankyoShow(this), "表示"},
        {new CDlgKankyoOCR(services.ocrProductClass, this), "OCR"},
        {new CDlgKankyoPrint(services.chooseExtensions, this), "印刷"},
        {new CDlgKankyoViewer(this), "ビューワー"},
        {new CDlgKankyoColor(services.buttonFaceColor, services.colorsChanged, this), "配色"},
    };
    for (const auto& [page, caption] : pages)
        tabs_->addTab(page, QString::fromUtf8(caption));
    shown_.assign(std::size(pages), false);
    auto* buttons = new QDialogButtonBox(this);
    WithControlId(buttons->addButton(QDialogButtonBox::Ok), 1);
    WithControlId(buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole),
                  2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgKankyoPropSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgKankyoPropSheet::reject);
    // Connected only after the tabs are added and shown_ is sized, because adding the first tab
    // already emits currentChanged. Page 0 is then loaded by the direct call.
    connect(tabs_, &QTabWidget::currentChanged, this, &CDlgKankyoPropSheet::ShowPage);
    ShowPage(0);
}

CKankyoPage* CDlgKankyoPropSheet::Page(int index) const {
    // The cast holds because the constructor adds only CKankyoPage objects as tabs.
    return static_cast<CKankyoPage*>(tabs_->widget(index));
}

// The page that is left must pass its checks; otherwise it stays shown.
void CDlgKankyoPropSheet::ShowPage(int index) {
    if (index != current_ && !Page(current_)->Validate()) {
        // The tab has already changed when this runs, so refusing means switching back; the
        // blocker keeps that switch from calling ShowPage again.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(current_);
        return;
    }
    current_ = index;
    if (shown_[static_cast<std::size_t>(index)]) return;
    shown_[static_cast<std::size_t>(index)] = true;
    Page(index)->Load(values_);
}

void CDlgKankyoPropSheet::accept() {
    // The page in view is the only one left to check, since the others passed when the user left
    // them.
    if (!Page(current_)->Validate()) return;
    for (int index = 0; index < tabs_->count(); ++index) {
        // A page that was not shown was never loaded, and storing it would overwrite settings with
        // the initial state of its controls.
        if (shown_[static_cast<std::size_t>(index)]) Page(index)->Store(values_);
    }
    QDialog::accept();
}
