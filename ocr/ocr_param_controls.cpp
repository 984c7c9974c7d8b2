/*
 * Builds a panel of OCR settings and carries their values to and from an OcrParams. Radio buttons
 * use the stored value as their id, the layout list uses its index and the kind boxes use one bit
 * each, so Show and Read need no translation. Clicks on the language or line break groups, and
 * Show itself, run ApplyStates, which refills the layout list and enables what the choices allow.
 */
#include "ocr/ocr_param_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <array>

#include "platform/prompter.h"

namespace ocr {
namespace {

constexpr int kJapanese = 0;

// The index is the LetterDirection value. The horizontal layouts must stay in front, because
// English takes the first kEnglishLayouts entries.
constexpr std::array<const char*, 5> kLayouts = {"自動判別", "横書き一段組", "横書き多段組",
                                                 "縦書き一段組", "縦書き多段組"};
// The groups placed on the left of the kind boxes; the others follow two to
// a row below.
constexpr int kBesideKinds = 3;
// English offers the horizontal layouts only.
constexpr int kEnglishLayouts = 3;

// Entry i stands for bit i of CharAttr, so the order must follow CharKind: 漢字 at index 2 is 1 << 2
// = 4.
constexpr std::array<OcrParamControls::Choice, 6> kKinds = {{{"c10229", "ひらがな"},
                                                             {"c10230", "カタカナ"},
                                                             {"c10231", "漢字"},
                                                             {"c10232", "数字"},
                                                             {"c10233", "英字"},
                                                             {"c10234", "記号"}}};

void Enable(QButtonGroup& group, bool enabled) {
    for (QAbstractButton* button : group.buttons())
        button->setEnabled(enabled);
}

}  // namespace

OcrParamControls::OcrParamControls(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    language_ = AddChoice("言語", {{"c10235", "日本語"}, {"c10236", "英語"}});
    form_ = AddChoice("領域種別", {{"c10222", "自動"}, {"c10223", "表"}, {"c10224", "文章"}});
    auto* layoutBox = new QGroupBox(QStringLiteral("段組"), this);
    layout_ = new QComboBox(layoutBox);
    layout_->setObjectName(QStringLiteral("c10221"));
    layout_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* layoutLine = new QHBoxLayout(layoutBox);
    layoutLine->addWidget(layout_);
    layoutLine->addStretch();
    Place(layoutBox);

    auto* kindBox = new QGroupBox(QStringLiteral("認識字種"), this);
    auto* kindGrid = new QGridLayout(kindBox);
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        kinds_[i] = new QCheckBox(QString::fromUtf8(kKinds[i].text), kindBox);
        kinds_[i]->setObjectName(QString::fromLatin1(kKinds[i].id));
        // Filled downwards, three to a column: entry 4 lands in row 1, column 1.
        kindGrid->addWidget(kinds_[i], static_cast<int>(i % 3), static_cast<int>(i / 3));
    }
    // Spans the rows Place fills in column 0. It bypasses Place so that placed_ does not count it.
    grid_->addWidget(kindBox, 0, 1, kBesideKinds, 1);

    insertCR_ = AddChoice("改行挿入", {{"c10225", "毎行"}, {"c10226", "ブロック"}});
    blanks_ = AddChoice("空白", {{"c10227", "なし"}, {"c10228", "あり"}});
    hankaku_ = AddChoice("出力文字", {{"c10237", "全角"}, {"c10238", "半角"}});

    // idClicked comes from user clicks and not from setChecked, which is why Show has to call
    // ApplyStates itself.
    connect(language_, &QButtonGroup::idClicked, this, &OcrParamControls::ApplyStates);
    connect(insertCR_, &QButtonGroup::idClicked, this, &OcrParamControls::ApplyStates);
}

QButtonGroup* OcrParamControls::AddChoice(const char* title,
                                          std::initializer_list<Choice> choices) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* line = new QHBoxLayout(box);
    auto* group = new QButtonGroup(this);
    for (const Choice& choice : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.text), box);
        button->setObjectName(QString::fromLatin1(choice.id));
        // The id is the number of buttons already in the group, so reordering a list of choices
        // changes the values Read returns.
        group->addButton(button, group->buttons().size());
        line->addWidget(button);
    }
    line->addStretch();
    Place(box);
    return group;
}

void OcrParamControls::Place(QWidget* box) {
    // With placed_ at 4, the box goes to row 3 + 1 / 2 = 3, column 1.
    const int row = placed_ < kBesideKinds ? placed_ : kBesideKinds + (placed_ - kBesideKinds) / 2;
    const int column = placed_ < kBesideKinds ? 0 : (placed_ - kBesideKinds) % 2;
    grid_->addWidget(box, row, column);
    ++placed_;
}

void OcrParamControls::Check(QButtonGroup& group, int value) {
    // A value without a button falls back to the first one, so the group must not be empty.
    QAbstractButton* button = group.button(value);
    (button ? button : group.button(0))->setChecked(true);
}

int OcrParamControls::Checked(const QButtonGroup& group) {
    // checkedId() is -1 while nothing is checked; that reads as 0.
    return std::max(group.checkedId(), 0);
}

void OcrParamControls::Show(const OcrParams& params) {
    Check(*language_, params.Language);
    Check(*form_, params.Form);
    Check(*insertCR_, params.InsertCRMode);
    Check(*blanks_, params.BlancOutMode);
    Check(*hankaku_, params.HankakuOutMode);
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        kinds_[i]->setChecked((params.CharAttr >> i) & 1);
    // The list has to match the language checked above before an index is chosen. English leaves
    // three entries, so a LetterDirection of 3 becomes 0.
    ApplyStates();
    layout_->setCurrentIndex(params.LetterDirection < layout_->count() ? params.LetterDirection
                                                                       : 0);
}

OcrParams OcrParamControls::Read() const {
    OcrParams params{
        .Language = Checked(*language_),
        .Form = Checked(*form_),
        .LetterDirection = std::max(layout_->currentIndex(), 0),
        .InsertCRMode = Checked(*insertCR_),
        .BlancOutMode = Checked(*blanks_),
        .HankakuOutMode = Checked(*hankaku_),
    };
    // Disabled boxes count too: kinds ticked under Japanese are still returned under English.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kinds_[i]->isChecked()) params.CharAttr |= 1 << i;
    return params;
}

void OcrParamControls::ApplyStates() {
    const bool japanese = Checked(*language_) == kJapanese;
    const int offered = japanese ? static_cast<int>(kLayouts.size()) : kEnglishLayouts;
    // Read before clear(), which loses the selection.
    const int selected = layout_->currentIndex();
    {
        // Refilling moves the current index several times; listeners hear none of it, not even the
        // final change.
        const QSignalBlocker quiet(layout_);
        layout_->clear();
        for (int i = 0; i < offered; ++i)
            layout_->addItem(QString::fromUtf8(kLayouts[i]));
        // Going from Japanese to English keeps layout 2 but turns 3 into 0, and going back does
        // not restore the 3.
        layout_->setCurrentIndex(selected >= 0 && selected < offered ? selected : 0);
    }
    for (QCheckBox* kind : kinds_)
        kind->setEnabled(japanese);
    Enable(*hankaku_, japanese);
    // Blanks can be chosen only with a line break after every line. Disabling leaves the checked
    // button alone, so Read still returns it.
    Enable(*blanks_, japanese && Checked(*insertCR_) == 0);
}

bool OcrParamControls::RefuseNoCharKind(const OcrParams& params) {
    // English passes with no kind ticked, as its kind boxes are disabled.
    if (params.CharAttr != 0 || params.Language != kJapanese) return false;
    platform::Inform("認識字種が一つも設定されていません。", "OCRダイアログ");
    return true;
}

}  // namespace ocr
