/*
 * Lays out the form of a page's properties and moves texts between its fields and plain structs.
 * MakePageTexts prepares the texts, Show writes them into the fields, and Words, OfficialDate and
 * Facts read back what the fields hold at that moment. The user can change the words and the
 * official date; the other fields built here are for display. Nothing is stored from here, so
 * keeping the edits is up to the caller.
 */
#include "panes/page_property_fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "panes/official_date_edits.h"
#include "panes/word_byte_limit.h"

namespace {

// These limits count bytes, not characters. A Japanese character can take several bytes, so fewer
// than 50 of them may fit into the creator field.
constexpr std::size_t kCreatorBytes = 50;
constexpr std::size_t kKeywordBytes = 128;
constexpr std::size_t kCommentBytes = 255;

// Returns the widget with its own type, so that a member can be created and named in one
// initializer.
template <typename Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QStringLiteral("c%1").arg(id));
    return widget;
}

// The text can't be edited but can still be selected and copied.
QLineEdit* ReadOnlyEdit(int id, QWidget* parent) {
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setReadOnly(true);
    return edit;
}

QLabel* Static(int id, QWidget* parent) {
    auto* label = Named(new QLabel(parent), id);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The official date is split because it is edited in three parts, while the other two dates are
// only shown: 20240301 becomes "2024", "3" and "1" in the one case and "2024年3月1日" in the other.
PageTexts MakePageTexts(const ItemInfo& page, const PageWords& words, const PageImageFacts& facts) {
    return {.words = words,
            .officialDate = SplitDate(page.OfficialDate),
            .lastModified = DayText(page.LastModifiedDate),
            .lastAccessed = DayText(page.LastAccessedDate),
            .facts = facts};
}

CPagePropertyFields::CPagePropertyFields(QWidget* fileField, QWidget* parent)
    : QWidget(parent),
      creator_(Named(new QLineEdit(this), 10282)),
      keyword_(Named(new QLineEdit(this), 10283)),
      comment_(Named(new QPlainTextEdit(this), 10284)),
      date_(new COfficialDateEdits(10285, this)),
      lastModified_(Static(10290, this)),
      lastAccessed_(Static(10291, this)),
      xResolution_(ReadOnlyEdit(10288, this)),
      yResolution_(ReadOnlyEdit(10289, this)),
      size_(Static(10292, this)),
      format_(Static(10293, this)),
      colours_(Static(10294, this)) {
    // The limits are attached in the constructor, before Show or the user can put text into the
    // fields.
    LimitToBytes(*creator_, kCreatorBytes);
    LimitToBytes(*keyword_, kKeywordBytes);
    LimitToBytes(*comment_, kCommentBytes);
    comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of typing a tab into the comment.
    comment_->setTabChangesFocus(true);
    // Four lines of text, with 12 pixels more for the frame and margins.
    comment_->setFixedHeight(comment_->fontMetrics().lineSpacing() * 4 + 12);

    // Made without a parent; the grid takes ownership when the layout is added to it below.
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("最終\n更新日"), this));
    dates->addWidget(lastModified_, 1);
    dates->addWidget(new QLabel(QStringLiteral("最終\n参照日"), this));
    dates->addWidget(lastAccessed_, 1);

    auto* resolution = new QHBoxLayout;
    resolution->addWidget(xResolution_);
    resolution->addWidget(new QLabel(QStringLiteral("DPI ×"), this));
    resolution->addWidget(yResolution_);
    resolution->addWidget(new QLabel(QStringLiteral("DPI"), this));
    resolution->addStretch();
    // Both edits are as wide as five zeros and 16 pixels.
    for (QLineEdit* edit : {xResolution_, yResolution_})
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Both helpers below share this counter and move it on after placing a field, so the order of
    // the calls is the order of the rows.
    int row = 0;
    const auto add = [&](const char* label, QWidget* field) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row++, 1);
    };
    const auto addLayout = [&](const char* label, QLayout* fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addLayout(fields, row++, 1);
    };
    // Adding the caller's widget to the grid also makes it a child of this one, which then owns
    // it.
    add("ファイル名", fileField);
    add("作成者", creator_);
    add("キーワード", keyword_);
    add("コメント", comment_);
    add("正式発行日", date_);
    // This row has labels of its own, so it spans both columns; it is row 5, after the five fields
    // above.
    grid->addLayout(dates, row++, 0, 1, 2);
    addLayout("解像度", resolution);
    add("画像サイズ", size_);
    add("画像形式", format_);
    add("色数", colours_);
    // Extra width goes to the fields, and the labels keep their size.
    grid->setColumnStretch(1, 1);
}

// Overwrites whatever the user has typed, so edits worth keeping must be read with Words and
// OfficialDate first. The file field is left alone, since its content belongs to the caller.
void CPagePropertyFields::Show(const PageTexts& texts) {
    creator_->setText(Text(texts.words.creator));
    keyword_->setText(Text(texts.words.keyword));
    comment_->setPlainText(Text(texts.words.comment));
    date_->SetTexts(texts.officialDate);
    lastModified_->setText(Text(texts.lastModified));
    lastAccessed_->setText(Text(texts.lastAccessed));
    xResolution_->setText(Text(texts.facts.xResolution));
    yResolution_->setText(Text(texts.facts.yResolution));
    size_->setText(Text(texts.facts.size));
    format_->setText(Text(texts.facts.format));
    colours_->setText(Text(texts.facts.colours));
}

// The values are given by position, so they must follow the order of the struct's members. Line
// breaks in the comment come back as "\n".
PageWords CPagePropertyFields::Words() const {
    return {creator_->text().toStdString(), keyword_->text().toStdString(),
            comment_->toPlainText().toStdString()};
}

DateTexts CPagePropertyFields::OfficialDate() const {
    return date_->Texts();
}

// Taken from the fields and not from the picture, so before the first Show all five texts are
// empty.
PageImageFacts CPagePropertyFields::Facts() const {
    return {xResolution_->text().toStdString(), yResolution_->text().toStdString(),
            size_->text().toStdString(), format_->text().toStdString(),
            colours_->text().toStdString()};
}
