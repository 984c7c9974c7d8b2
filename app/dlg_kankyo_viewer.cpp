/*
 * Builds the viewer page from two pairs of radio buttons and copies their choices from and to the
 * settings block. No control depends on another, so the page needs neither enabling logic nor
 * checks of its own.
 */
#include "app/dlg_kankyo_viewer.h"

#include <QButtonGroup>
#include <QVBoxLayout>

CDlgKankyoViewer::CDlgKankyoViewer(QWidget* parent) : CKankyoPage(10531, parent) {
    auto* layout = new QVBoxLayout(this);
    // The group is kept because Load and Store address the pair through it and not through single
    // buttons.
    confirm_ = RadioGroup(Group(*layout, "変更時の上書き確認"),
                          {{1040, "確認しない"}, {1041, "確認する"}});
    goFromSearch_ = RadioGroup(Group(*layout, "検索結果でアイテムをダブルクリック時"),
                               {{1090, "ビューワーを表示"}, {1091, "フォルダを表示"}});
}

void CDlgKankyoViewer::Load(const SettingsBlock& values) {
    SetRadio(confirm_, values.KankyoViewerConfirm);
    SetRadio(goFromSearch_, values.KankyoViewerGoFromSearch);
}

void CDlgKankyoViewer::Store(SettingsBlock& values) const {
    values.KankyoViewerConfirm = RadioOf(confirm_);
    values.KankyoViewerGoFromSearch = RadioOf(goFromSearch_);
}
