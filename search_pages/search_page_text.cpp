/*
 * Turns UTF-8 strings into Qt text and refills combo boxes, setting the edit text last because
 * adding the first item to an empty box can change it.
 */
#include "search_pages/search_page_text.h"

#include <QComboBox>

QString PageText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void FillHistoryBox(QComboBox* box, const std::vector<std::string>& history,
                    const std::string& text) {
    box->setInsertPolicy(QComboBox::NoInsert);
    box->clear();
    for (const std::string& entry : history) {
        if (!entry.empty()) box->addItem(PageText(entry));
    }
    if (box->count() == 0) box->addItem(QString());
    box->setEditText(PageText(text));
}
