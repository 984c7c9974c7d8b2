/*
 * Presents three groups of radio buttons for text recognition and moves their choices to and from
 * the settings block. The product class given at construction decides in Load whether the program
 * group can be used, and the chosen language decides whether the character width can.
 */
#include "app/dlg_kankyo_ocr.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QVBoxLayout>

namespace {

constexpr int kSupportedProductClass = 4;
constexpr int kNoProgram = -1;
// This and kEnglish are positions within their radio groups, so they must follow the order of the
// buttons in the constructor.
constexpr int kProduct = 1;
constexpr int kEnglish = 1;

}  // namespace

CDlgKankyoOCR::CDlgKankyoOCR(int ocrProductClass, QWidget* parent)
    : CKankyoPage(10122, parent), ocrProductClass_(ocrProductClass) {
    auto* layout = new QVBoxLayout(this);
    program_ = RadioGroup(Group(*layout, "OCRプログラム"),
                          {{10140, "基本機能"}, {10141, "e.Lettrix v.5.0以降/ベルノ"}});
    language_ = RadioGroup(Group(*layout, "認識言語"),
                           {{10142, "日本語"}, {10143, "英語"}, {10144, "直前の設定"}});
    stringType_ = RadioGroup(Group(*layout, "出力文字"),
                             {{10145, "全角"}, {10146, "半角"}, {10147, "直前の設定"}});
    connect(language_, &QButtonGroup::idClicked, this, &CDlgKankyoOCR::EnableStringTypes);
}

void CDlgKankyoOCR::Load(const SettingsBlock& values) {
    // Class 3 gives kNoProgram whatever is stored. Class 4 turns a stored -1 into 1, but leaves 0
    // alone.
    int program = values.KankyoOCRProgram;
    const bool productUsable = ocrProductClass_ >= kSupportedProductClass;
    if (!productUsable) {
        program = kNoProgram;
    } else if (program == kNoProgram) {
        program = kProduct;
    }
    SetRadio(program_, program);
    for (QAbstractButton* button : program_->buttons())
        button->setEnabled(productUsable);
    SetRadio(language_, values.KankyoOCRLanguage);
    SetRadio(stringType_, values.KankyoOCRStringType);
    // idClicked comes only from user clicks, so the state has to be set here for loaded values.
    EnableStringTypes();
}

void CDlgKankyoOCR::Store(SettingsBlock& values) const {
    values.KankyoOCRProgram = RadioOf(program_);
    values.KankyoOCRLanguage = RadioOf(language_);
    values.KankyoOCRStringType = RadioOf(stringType_);
}

void CDlgKankyoOCR::EnableStringTypes() {
    for (QAbstractButton* button : stringType_->buttons())
        button->setEnabled(RadioOf(language_) != kEnglish);
}
