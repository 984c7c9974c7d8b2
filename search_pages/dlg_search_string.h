// CDlgSearchString: the word page of the search sheet: the word and how it
// must match, the items searched, and for the document text the comparison
// and the similarity (a slider and a field kept in step). Enter in the word
// box asks the sheet to search.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

struct SearchStringValues {
    std::string word;
    int matchKind = -1;  // 0 equal, 1 begins, 2 ends, 3 contains
    bool exclude = false;
    bool fullText = false;
    bool title = false;
    bool creator = false;
    bool keyword = false;
    bool comment = false;
    bool matchCase = false;
    bool matchWidth = false;
    int similarity = 0;
    std::vector<std::string> history;  // the word box's list, newest first
};

class CDlgSearchString final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinSimilarity = 50;
    static constexpr int kMaxSimilarity = 100;

    explicit CDlgSearchString(QWidget* parent = nullptr);

    void Load(const SearchStringValues& values);
    // Writes the page's values into `values` (the history stays); answers
    // the prompt to show, with nothing written, when the similarity field
    // holds no whole number from 50 to 100.
    std::optional<std::string> Store(SearchStringValues& values) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Enter was pressed in the word box.
    void runSearchRequested();

private:
    void EnableTextComparison(bool on);
    void FollowSimilarityField(const QString& text);

    QComboBox* word_;
    QComboBox* matchKind_;
    QCheckBox* exclude_;
    QCheckBox* fullText_;
    QCheckBox* title_;
    QCheckBox* creator_;
    QCheckBox* keyword_;
    QCheckBox* comment_;
    QCheckBox* matchCase_;
    QCheckBox* matchWidth_;
    QLineEdit* similarity_;
    QSlider* slider_;
    QWidget* comparison_;
};
