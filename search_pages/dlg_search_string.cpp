/*
 * Edits the search word, its match rule, the items searched and the text comparison, and moves
 * them to and from SearchStringValues. The similarity has two controls joined by signals in both
 * directions: the field drives the slider through FollowSimilarityField, and the slider writes its
 * value back as text. The field is the one that counts, because Store parses it and ignores the
 * slider. The comparison group is enabled only while the full text check box is on.
 */
#include "search_pages/dlg_search_string.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "search/criteria_text_rules.h"
#include "search_pages/search_page_text.h"

namespace {

// The field's text as a whole decimal number, or nothing.
std::optional<int> DecimalNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // Nine digits at most keep toInt in range, as 999999999 fits an int. Empty text is no number,
    // so it does not count as 0.
    if (trimmed.isEmpty() || trimmed.size() > 9) return std::nullopt;
    for (const QChar c : trimmed) {
        // Only the ASCII digits pass: " 75 " gives 75 and "075" also gives 75, while "-5", "75.5"
        // and full-width digits give nothing.
        if (c < QChar('0') || c > QChar('9')) return std::nullopt;
    }
    return trimmed.toInt();
}

QCheckBox* AddCheck(const char* text, QLayout* layout, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    layout->addWidget(box);
    return box;
}

}  // namespace

CDlgSearchString::CDlgSearchString(QWidget* parent)
    : QWidget(parent),
      word_(new QComboBox(this)),
      matchKind_(new QComboBox(this)),
      exclude_(new QCheckBox(QString::fromUtf8("を除く"), this)) {
    word_->setEditable(true);
    word_->setObjectName("word");
    // The list index is stored as matchKind, so this order is part of the meaning of saved values.
    for (const char* kind : {"と完全に一致する", "で始まる", "で終わる", "を含む"}) {
        matchKind_->addItem(QString::fromUtf8(kind));
    }

    auto* targets = new QGroupBox(QString::fromUtf8("対象項目"), this);
    auto* targetLayout = new QVBoxLayout(targets);
    fullText_ = AddCheck("テキスト本文", targetLayout, targets);
    title_ = AddCheck("タイトル", targetLayout, targets);
    creator_ = AddCheck("作成者", targetLayout, targets);
    keyword_ = AddCheck("キーワード", targetLayout, targets);
    comment_ = AddCheck("コメント", targetLayout, targets);

    auto* comparison = new QGroupBox(QString::fromUtf8("テキスト比較条件"), this);
    // The group box is kept so that one setEnabled call covers every control inside it.
    comparison_ = comparison;
    auto* comparisonLayout = new QGridLayout(comparison);
    matchCase_ = new QCheckBox(QString::fromUtf8("大文字と小文字を区別"), comparison);
    matchWidth_ = new QCheckBox(QString::fromUtf8("全角と半角を区別"), comparison);
    similarity_ = new QLineEdit(comparison);
    similarity_->setObjectName("similarity");
    slider_ = new QSlider(Qt::Horizontal, comparison);
    slider_->setRange(kMinSimilarity, kMaxSimilarity);
    slider_->setTickInterval(10);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    comparisonLayout->addWidget(matchCase_, 0, 0, 1, 3);
    comparisonLayout->addWidget(matchWidth_, 1, 0, 1, 3);
    comparisonLayout->addWidget(new QLabel(QString::fromUtf8("類似度："), comparison), 2, 0);
    comparisonLayout->addWidget(similarity_, 2, 1);
    comparisonLayout->addWidget(new QLabel(QString::fromUtf8("％"), comparison), 2, 2);
    comparisonLayout->addWidget(slider_, 3, 0, 1, 3);

    auto* wordRow = new QHBoxLayout;
    wordRow->addWidget(new QLabel(QString::fromUtf8("検索語："), this));
    wordRow->addWidget(word_, 1);
    wordRow->addWidget(matchKind_);
    wordRow->addWidget(exclude_);
    auto* lower = new QHBoxLayout;
    lower->addWidget(targets);
    lower->addWidget(comparison, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(wordRow);
    layout->addLayout(lower);
    layout->addStretch();

    connect(fullText_, &QCheckBox::toggled, this, &CDlgSearchString::EnableTextComparison);
    connect(similarity_, &QLineEdit::textChanged, this, &CDlgSearchString::FollowSimilarityField);
    // The loop between field and slider ends by itself. Typing "075" moves the slider to 75, which
    // rewrites the field as "75"; that text equals the slider's value, so nothing further happens.
    connect(slider_, &QSlider::valueChanged, this,
            [this](int value) { similarity_->setText(QString::number(value)); });
    // Needs setEditable(true) to have run, since a combo box that is not editable has no line
    // edit.
    word_->lineEdit()->installEventFilter(this);
}

// The key is watched as it arrives rather than through returnPressed: the
// line edit leaves Enter to the combo box, which hands it back to the line
// edit, so returnPressed comes twice for one key.
bool CDlgSearchString::eventFilter(QObject* watched, QEvent* event) {
    if (watched == word_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) emit runSearchRequested();
    }
    // The key is passed on after the signal, so the line edit and combo box still handle it in
    // their usual way.
    return QWidget::eventFilter(watched, event);
}

void CDlgSearchString::Load(const SearchStringValues& values) {
    FillHistoryBox(word_, values.history, values.word);
    matchKind_->setCurrentIndex(values.matchKind);
    exclude_->setChecked(values.exclude);
    fullText_->setChecked(values.fullText);
    title_->setChecked(values.title);
    creator_->setChecked(values.creator);
    keyword_->setChecked(values.keyword);
    comment_->setChecked(values.comment);
    matchCase_->setChecked(values.matchCase);
    matchWidth_->setChecked(values.matchWidth);
    // textChanged carries the number on to the slider if it lies from 50 to 100. Otherwise, as
    // with the default 0, the field shows it and the slider stays.
    similarity_->setText(QString::number(values.similarity));
    // toggled is silent when the check box already had this state, so the group is set explicitly.
    EnableTextComparison(values.fullText);
}

std::optional<std::string> CDlgSearchString::Store(SearchStringValues& values) const {
    const std::optional<int> similarity = DecimalNumber(similarity_->text());
    // Tested before any write so that a refusal leaves `values` whole. "50" and "100" pass; "49",
    // "101" and an empty field are refused. This holds even while the comparison group is
    // disabled.
    if (!similarity || *similarity < kMinSimilarity || *similarity > kMaxSimilarity) {
        return search::RangePrompt(kMinSimilarity, kMaxSimilarity);
    }
    values.word = word_->currentText().toStdString();
    values.matchKind = matchKind_->currentIndex();
    values.exclude = exclude_->isChecked();
    values.fullText = fullText_->isChecked();
    values.title = title_->isChecked();
    values.creator = creator_->isChecked();
    values.keyword = keyword_->isChecked();
    values.comment = comment_->isChecked();
    values.matchCase = matchCase_->isChecked();
    values.matchWidth = matchWidth_->isChecked();
    values.similarity = *similarity;
    return std::nullopt;
}

void CDlgSearchString::EnableTextComparison(bool on) {
    comparison_->setEnabled(on);
}

void CDlgSearchString::FollowSimilarityField(const QString& text) {
    const std::optional<int> value = DecimalNumber(text);
    // Half-typed numbers are ignored: on the way to "75" the text "7" is below 50, so the slider
    // waits and the field is not rewritten under the user's hands.
    if (value && *value >= kMinSimilarity && *value <= kMaxSimilarity &&
        *value != slider_->value()) {
        slider_->setValue(*value);
    }
}
