// The pages' plain-struct values (UTF-8) as Qt text, and the history lists of
// their combo boxes.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;

QString PageText(const std::string& text);

// Fills `box` with the non-empty entries of `history` in order (one empty
// entry when there is none) and sets its edit text to `text`. Typed texts
// never join the list: the sheet keeps the histories.
void FillHistoryBox(QComboBox* box, const std::vector<std::string>& history,
                    const std::string& text);
