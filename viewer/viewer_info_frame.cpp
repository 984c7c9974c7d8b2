/*
 * Shows and edits a page's registration data in six text fields and paints the labels and two
 * read-only dates around them. LoadInfo copies the viewer state into the fields, Filter checks
 * what the user then types, and SaveInfo writes the modified fields back. The issue date lives in
 * two forms: the text of its three fields and accepted_, the last numbers the filter let through,
 * from which the stored date is built. The flags loading_ and filtering_ keep changes made while
 * filling or filtering from being treated as typing.
 */
#include "viewer/viewer_info_frame.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "app/core/settings_block.h"
#include "platform/imaging/image.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "viewer/viewer_edit_commands.h"
#include "viewer/viewer_info_edit.h"
#include "viewer/viewer_state.h"

namespace {

// Base of the index into fields_: an id minus kFirstId is its slot, so the year, month and day sit
// in slots 0 to 2. SaveInfo and SaveDate rely on that when they scan the first three slots.
constexpr int kFirstId = CViewerInfoFrame::kYearId;
constexpr char kSaveCaption[] = "保存";

// The order in which Tab moves the focus; Shift+Tab goes backwards.
constexpr std::array kTabOrder = {CViewerInfoFrame::kCreatorId, CViewerInfoFrame::kKeywordId,
                                  CViewerInfoFrame::kCommentId, CViewerInfoFrame::kYearId,
                                  CViewerInfoFrame::kMonthId,   CViewerInfoFrame::kDayId};

bool IsDateField(int id) {
    return id >= CViewerInfoFrame::kYearId && id <= CViewerInfoFrame::kDayId;
}

bool IsOneLineWordField(int id) {
    return id == CViewerInfoFrame::kCreatorId || id == CViewerInfoFrame::kKeywordId;
}

// Accepts ASCII digits only, so full-width digits are refused. Empty text passes too; Filter stops
// at an empty field before FilterDate could read it as 0.
bool AllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The year range keeps the stored number at no more than eight digits: 9999-12-31 becomes
// 99991231.
bool IsCalendarDate(int year, int month, int day) {
    return year >= 100 && year <= 9999 && QDate(year, month, day).isValid();
}

// Works on bytes and strips ASCII white space only; a full-width space in UTF-8 stays. "abc \n"
// has its last other character at 2 and is cut from 3; text of nothing but white space becomes
// empty.
std::string WithoutTrailingSpace(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n\v\f");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Edits through a cursor rather than setPlainText, which would drop the field's undo history. The
// selection from `from` to `to` is replaced, and the caret ends up behind the new text.
void ReplaceText(CViewerInfoEdit& field, int from, int to, const QString& text) {
    QTextCursor cursor(field.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    field.setTextCursor(cursor);
}

}  // namespace

CViewerInfoFrame::CViewerInfoFrame(ViewerState& state, const SettingsBlock& settings,
                                   QWidget* parent)
    : QFrame(parent), state_(state), settings_(settings), beep_([] { QApplication::beep(); }) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Limits are in bytes, not characters. All six fields must be created here, since the layout,
    // painting and loading code uses them without a null check.
    const struct {
        int id;
        std::size_t limit;
    } fields[] = {{kYearId, 4},     {kMonthId, 2},     {kDayId, 2},
                  {kCreatorId, 50}, {kKeywordId, 128}, {kCommentId, 255}};
    for (const auto& [id, limit] : fields)
        AddField(id, limit);
    Field(kCommentId)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The frame is the field's parent and so its owner; fields_ only points to it. The slot comes from
// the id, so the order of the calls does not matter.
CViewerInfoEdit* CViewerInfoFrame::AddField(int id, std::size_t byteLimit) {
    auto* field = new CViewerInfoEdit(id, byteLimit, this);
    fields_[static_cast<std::size_t>(id - kFirstId)] = field;
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (id != kCommentId) field->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(field, &CViewerInfoEdit::tabPressed, this,
            [this, field](bool backward) { MoveFocus(field, backward); });
    // Keeps the field even after the focus has gone to a widget outside the frame, which is what
    // lets RestoreFocus return to it.
    connect(field, &CViewerInfoEdit::focused, this, [this, field] { lastFocused_ = field; });
    connect(field, &CViewerInfoEdit::updated, this, [this, field] { Filter(field); });
    return field;
}

CViewerInfoEdit* CViewerInfoFrame::Field(int id) const {
    if (id < kFirstId || id > kCommentId) return nullptr;
    return fields_[static_cast<std::size_t>(id - kFirstId)];
}

int CViewerInfoFrame::LineHeight() const {
    return fontMetrics().size(Qt::TextSingleLine, QString::fromUtf8("作成者")).height() + 4;
}

// The flag loading_ must be set before the first setPlainText: otherwise Filter would test each
// date part against the others as if typed. The modified marks are cleared last, once all texts
// are in.
void CViewerInfoFrame::LoadInfo() {
    loading_ = true;
    const int date = state_.item.OfficialDate;
    // 20240315 splits into 2024, 315 / 100 = 3 and 15. A stored 0 gives three zeros, which
    // FilterDate takes as an incomplete date.
    accepted_ = {date / 10000, date % 10000 / 100, date % 100};
    for (const int id : {kYearId, kMonthId, kDayId})
        Field(id)->setPlainText(QString::number(DatePart(accepted_, id)));
    Field(kCreatorId)->setPlainText(QString::fromStdString(state_.creator));
    Field(kKeywordId)->setPlainText(QString::fromStdString(state_.keyword));
    Field(kCommentId)->setPlainText(QString::fromStdString(state_.comment));
    for (CViewerInfoEdit* field : fields_)
        field->SetModified(false);
    loading_ = false;
    // The modified and referenced dates are painted straight from the state, not held in a field,
    // so a new page needs a repaint.
    update();
}

bool CViewerInfoFrame::SaveInfo() {
    bool changed = false;
    const struct {
        int id;
        std::string& target;
    } words[] = {
        {kCreatorId, state_.creator}, {kKeywordId, state_.keyword}, {kCommentId, state_.comment}};
    for (const auto& [id, target] : words) {
        const CViewerInfoEdit* field = Field(id);
        if (!field->IsModified()) continue;
        // Trimming comes before the cut, so trailing white space does not use up bytes of the
        // limit. `target` is a reference into the state, which the assignment changes directly.
        target = platform::CutToBytes(WithoutTrailingSpace(field->Text()), field->ByteLimit());
        changed = true;
    }
    if (std::any_of(fields_.begin(), fields_.begin() + 3,
                    [](const CViewerInfoEdit* field) { return field->IsModified(); })) {
        SaveDate();
        changed = true;
    }
    // The marks go even when SaveDate refused the date, so the next save gives no second message
    // unless a date field is changed again.
    for (CViewerInfoEdit* field : fields_)
        field->SetModified(false);
    return changed;
}

// The issue date of the three fields into the state's page: refused, with a
// message, when a field is empty or the date is no calendar date.
void CViewerInfoFrame::SaveDate() {
    // Emptiness is tested on the fields because accepted_ cannot show it: Filter leaves an empty
    // field alone, and accepted_ still has the part from before.
    if (std::any_of(fields_.begin(), fields_.begin() + 3,
                    [](const CViewerInfoEdit* field) { return field->document()->isEmpty(); })) {
        platform::Warn("発行日に入力されていない項目があります。\n保存されません。", kSaveCaption);
        return;
    }
    if (!IsCalendarDate(accepted_.year, accepted_.month, accepted_.day)) {
        platform::Warn("発行日に設定できない日付が設定されました。\n保存されません。",
                       kSaveCaption);
        return;
    }
    state_.item.OfficialDate = accepted_.year * 10000 + accepted_.month * 100 + accepted_.day;
}

// Zeroing accepted_ puts the date back into its incomplete state, so no part of the page just left
// can restrict later input.
void CViewerInfoFrame::ReleaseInfo() {
    loading_ = true;
    for (CViewerInfoEdit* field : fields_)
        field->clear();
    loading_ = false;
    accepted_ = {};
}

void CViewerInfoFrame::AppendComment(const std::string& text) {
    if (text.empty()) return;
    CViewerInfoEdit* comment = Field(kCommentId);
    // Moving to the end also drops any selection, which insertPlainText would otherwise overwrite.
    comment->moveCursor(QTextCursor::End);
    comment->insertPlainText(QString::fromStdString(text));
    comment->SetModified(true);
}

void CViewerInfoFrame::RestoreFocus() {
    if (lastFocused_ != nullptr) lastFocused_->setFocus();
}

void CViewerInfoFrame::OnEditCommand(int id) {
    if (CViewerInfoEdit* field = FocusedField(); field != nullptr && viewer::IsEditCommand(id))
        viewer::RunEditCommand(*field, id);
}

void CViewerInfoFrame::OnUpdateEditCommand(int id, CommandState& state) const {
    const CViewerInfoEdit* field = FocusedField();
    state.enabled = field != nullptr && viewer::EditCommandEnabled(*field, id);
}

// Compares by identity with the six fields, so the result is null when the focus is elsewhere or
// nowhere, and the edit commands are then disabled.
CViewerInfoEdit* CViewerInfoFrame::FocusedField() const {
    QWidget* focused = QApplication::focusWidget();
    const auto at = std::find(fields_.begin(), fields_.end(), focused);
    return at == fields_.end() ? nullptr : *at;
}

void CViewerInfoFrame::MoveFocus(CViewerInfoEdit* from, bool backward) {
    const auto at = std::find(kTabOrder.begin(), kTabOrder.end(), from->Id());
    const auto index = static_cast<std::size_t>(at - kTabOrder.begin());
    // Going back adds size - 1 instead of subtracting 1, which keeps the unsigned index from
    // wrapping below zero. From the creator, (0 + 5) % 6 = 5 is the day; from the day, (5 + 1) % 6
    // = 0 is the creator.
    const std::size_t next = (index + (backward ? kTabOrder.size() - 1 : 1)) % kTabOrder.size();
    Field(kTabOrder[next])->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

// The filters run on every change the user makes (not while the frame fills
// its fields, nor on the changes they make themselves), each change they
// make followed by the filters again, as the field would report it anew.
void CViewerInfoFrame::Filter(CViewerInfoEdit* field) {
    if (loading_ || filtering_) return;
    filtering_ = true;
    // Each pass removes one line break or tab and starts over, until none is left. Only then is a
    // date field checked, so a pasted tab in a date is dropped without a beep.
    for (;;) {
        if (IsOneLineWordField(field->Id()) && RemoveLineBreak(field)) continue;
        if (field->document()->isEmpty()) break;
        if (RemoveTab(field)) continue;
        if (IsDateField(field->Id())) FilterDate(field);
        break;
    }
    filtering_ = false;
}

// The first line break of the creator or the keyword goes, with the carriage
// return before it where there is one; no other character goes with it.
bool CViewerInfoFrame::RemoveLineBreak(CViewerInfoEdit* field) {
    const QString text = field->toPlainText();
    const auto at = static_cast<int>(text.indexOf(QLatin1Char('\n')));
    if (at < 0) return false;
    // In "a\r\nb" the break is at 2 and the return at 1, so positions 1 to 2 go and "ab" remains.
    const int from = at > 0 && text.at(at - 1) == QLatin1Char('\r') ? at - 1 : at;
    ReplaceText(*field, from, at + 1, {});
    return true;
}

// The first tab goes, and the caret to the start.
bool CViewerInfoFrame::RemoveTab(CViewerInfoEdit* field) {
    const auto at = static_cast<int>(field->toPlainText().indexOf(QLatin1Char('\t')));
    if (at < 0) return false;
    ReplaceText(*field, at, at + 1, {});
    field->moveCursor(QTextCursor::Start);
    return true;
}

// Digits become the field's date part when the date stays a calendar date;
// while a part of the accepted date is still 0 (a page stored without a
// date) they are taken as they come, and the save checks the whole date.
// Anything else beeps and puts the accepted part back.
void CViewerInfoFrame::FilterDate(CViewerInfoEdit* field) {
    const QString text = field->toPlainText();
    if (AllDigits(text)) {
        // Tested on a copy, so a refused number leaves accepted_ as it was. With 2024-01-31
        // accepted, month 2 is refused because February has no 31st; year 202 passes, year 20 does
        // not.
        Date candidate = accepted_;
        DatePart(candidate, field->Id()) = text.toInt();
        const bool incomplete = accepted_.year == 0 || accepted_.month == 0 || accepted_.day == 0;
        if (incomplete || IsCalendarDate(candidate.year, candidate.month, candidate.day)) {
            accepted_ = candidate;
            return;
        }
    }
    beep_();
    ReplaceText(*field, 0, static_cast<int>(text.size()),
                QString::number(DatePart(accepted_, field->Id())));
}

// Returns a reference so that FilterDate can write the part as well as read it. An id other than
// year or month gives the day.
int& CViewerInfoFrame::DatePart(Date& date, int id) const {
    if (id == kYearId) return date.year;
    if (id == kMonthId) return date.month;
    return date.day;
}

void CViewerInfoFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayoutFields();
}

// Creator and keyword are stacked from the top, the date row hangs from the bottom, and the
// comment takes the rest, ending 8 above the date row. With h = 20 and a height of 200 it starts
// at 64, is 100 high and ends at 164; the dates start at 172. The std::max calls stop a small
// frame from giving negative sizes.
void CViewerInfoFrame::LayoutFields() {
    const QFontMetrics metrics = fontMetrics();
    const int h = LineHeight();
    const int c = metrics.horizontalAdvance(QString::fromUtf8("作成者")) + 16;
    const int w = width() - c - 8;
    const int yw = metrics.horizontalAdvance(QStringLiteral("0000")) + 8;
    // Serves both as the width of month and day and as the gap before them, where the year and
    // month signs are painted. With yw = 40 it is 24: month starts at c + 64, day at c + 112.
    const int d = yw / 2 + 4;
    const int bottom = height() - h - 8;
    Field(kCreatorId)->setGeometry(c, 8, std::max(w, 0), h);
    Field(kKeywordId)->setGeometry(c, h + 16, std::max(w, 0), h);
    Field(kCommentId)
        ->setGeometry(c, 2 * h + 24, std::max(w, 0), std::max(height() - 3 * h - 40, 0));
    Field(kYearId)->setGeometry(c, bottom, yw, h);
    Field(kMonthId)->setGeometry(c + yw + d, bottom, d, h);
    Field(kDayId)->setGeometry(c + yw + 3 * d, bottom, d, h);
}

// The labels and, right of the day field, the page's modified and
// referenced dates, on the background colour of the settings.
void CViewerInfoFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(imaging::RgbFromColorRef(
                                 static_cast<imaging::ColorRef>(settings_.KankyoColorBackColor))));
    painter.setPen(palette().color(QPalette::WindowText));
    const int h = LineHeight();
    // Three below the top of the date fields, the same offset the other labels have from their
    // fields.
    const int bottom = height() - h - 5;
    const auto label = [&painter](int x, int y, const QString& text) {
        painter.drawText(QRect(x, y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
    };
    label(8, 11, QString::fromUtf8("作成者"));
    label(8, h + 19, QString::fromUtf8("ｷｰﾜｰﾄﾞ"));
    label(8, 2 * h + 27, QString::fromUtf8("ｺﾒﾝﾄ"));
    label(8, bottom, QString::fromUtf8("発行日"));
    label(Field(kYearId)->geometry().right() + 3, bottom, QString::fromUtf8("年"));
    label(Field(kMonthId)->geometry().right() + 3, bottom, QString::fromUtf8("月"));
    const int modified = state_.item.LastModifiedDate;
    const int accessed = state_.item.LastAccessedDate;
    label(Field(kDayId)->geometry().right() + 3, bottom,
          QString::fromUtf8("日  更新日: %1年%2月%3日  参照日: %4年%5月%6日")
              .arg(modified / 10000)
              .arg(modified % 10000 / 100)
              .arg(modified % 100)
              .arg(accessed / 10000)
              .arg(accessed % 10000 / 100)
              .arg(accessed % 100));
    // Comes last so that the frame's border is drawn over the background fill.
    QFrame::paintEvent(event);
}
