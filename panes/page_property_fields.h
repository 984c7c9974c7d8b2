// CPagePropertyFields: the page part of the property dialogs: the file row
// the dialog gives (a read-only path, or the document dialog's page
// chooser), the creator, keyword and comment edits (50, 128 and 255 bytes;
// the comment takes Enter for new lines), the official date, the dates of
// the last change and the last reference, and the image facts.
#pragma once

#include <QWidget>
#include <string>

#include "panes/official_date.h"
#include "panes/page_image_facts.h"
#include "panes/page_words.h"
#include "store/records.h"

class COfficialDateEdits;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the page part shows.
struct PageTexts {
    PageWords words;
    DateTexts officialDate;
    std::string lastModified;  // "%d年%d月%d日"
    std::string lastAccessed;
    PageImageFacts facts;
};

// The texts of `page` with its words and image facts.
PageTexts MakePageTexts(const ItemInfo& page, const PageWords& words, const PageImageFacts& facts);

class CPagePropertyFields final : public QWidget {
public:
    // `fileField` is shown in the first row as "ファイル名".
    CPagePropertyFields(QWidget* fileField, QWidget* parent);

    void Show(const PageTexts& texts);
    PageWords Words() const;
    DateTexts OfficialDate() const;

    QLineEdit& Creator() const { return *creator_; }
    QLineEdit& Keyword() const { return *keyword_; }
    QPlainTextEdit& Comment() const { return *comment_; }
    COfficialDateEdits& Date() const { return *date_; }
    QLabel& LastModified() const { return *lastModified_; }
    PageImageFacts Facts() const;

private:
    QLineEdit* creator_;
    QLineEdit* keyword_;
    QPlainTextEdit* comment_;
    COfficialDateEdits* date_;
    QLabel* lastModified_;
    QLabel* lastAccessed_;
    QLineEdit* xResolution_;
    QLineEdit* yResolution_;
    QLabel* size_;
    QLabel* format_;
    QLabel* colours_;
};
