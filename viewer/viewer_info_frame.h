// The viewer's frame of a page's registration data: issue date (year, month,
// day), creator, keyword and comment in six fields filtered while typing,
// with the page's modified and referenced dates painted below. It fills its
// fields from the viewer state and writes accepted edits back into it; the
// viewer mode stores them. Its line height, the height of one of its fields,
// also bounds the container's horizontal bar. Owned by the viewer container.
#pragma once

#include <QFrame>
#include <array>
#include <functional>
#include <string>

#include "app/command_target.h"

class CViewerInfoEdit;
struct SettingsBlock;
struct ViewerState;

class CViewerInfoFrame final : public QFrame {
public:
    // The fields' control ids.
    static constexpr int kYearId = 3000;
    static constexpr int kMonthId = 3001;
    static constexpr int kDayId = 3002;
    static constexpr int kCreatorId = 3003;
    static constexpr int kKeywordId = 3004;
    static constexpr int kCommentId = 3005;

    // Reads and writes the page's data in `state`, paints in the background
    // colour of `settings`; both must outlive the frame.
    CViewerInfoFrame(ViewerState& state, const SettingsBlock& settings, QWidget* parent = nullptr);

    // The text height of the label "作成者" in the frame's font, plus 4.
    int LineHeight() const;

    // Fills the fields from the state's page and words; none is modified.
    void LoadInfo();
    // Writes the modified fields back into the state: the words without
    // trailing white space, cut to their limits; the issue date when it is
    // complete and a calendar date, else a message and the stored date
    // kept. True when any field was modified (also for a refused date).
    bool SaveInfo();
    // Empties the fields and forgets the accepted date (the viewer is left).
    void ReleaseInfo();
    // Appends `text` to the comment, cut to the comment's limit, and marks
    // it modified; nothing for an empty text.
    void AppendComment(const std::string& text);
    // Gives the focus back to the field of the frame that had it last.
    void RestoreFocus();

    // The edit commands 3040 to 3045 on the focused field.
    void OnEditCommand(int id);
    void OnUpdateEditCommand(int id, CommandState& state) const;

    // The field of control id `id` (3000 to 3005).
    CViewerInfoEdit* Field(int id) const;
    // Replaces the system beep (the date filter beeps through it).
    void SetBeep(std::function<void()> beep) { beep_ = std::move(beep); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;
    };

    CViewerInfoEdit* AddField(int id, std::size_t byteLimit);
    void Filter(CViewerInfoEdit* field);
    bool RemoveLineBreak(CViewerInfoEdit* field);
    bool RemoveTab(CViewerInfoEdit* field);
    void FilterDate(CViewerInfoEdit* field);
    int& DatePart(Date& date, int id) const;
    void MoveFocus(CViewerInfoEdit* from, bool backward);
    CViewerInfoEdit* FocusedField() const;
    void SaveDate();
    void LayoutFields();

    ViewerState& state_;
    const SettingsBlock& settings_;
    std::array<CViewerInfoEdit*, 6> fields_{};  // by id - 3000
    Date accepted_;
    CViewerInfoEdit* lastFocused_ = nullptr;
    bool loading_ = false;
    bool filtering_ = false;
    std::function<void()> beep_;
};
