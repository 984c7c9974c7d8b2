// The controls of the OCR parameter dialogs, found by their ids, and a
// click on them, for the dialogs' tests.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <vector>

namespace ocr_test {

inline QRadioButton& Radio(QDialog& dialog, const char* id) {
    auto* button = dialog.findChild<QRadioButton*>(QString::fromLatin1(id));
    EXPECT_NE(button, nullptr) << id;
    return *button;
}

inline QComboBox& Combo(QDialog& dialog) {
    return *dialog.findChild<QComboBox*>(QStringLiteral("c10221"));
}

// The six kind boxes: ひらがな, カタカナ, 漢字, 数字, 英字, 記号.
inline std::vector<QCheckBox*> Kinds(QDialog& dialog) {
    std::vector<QCheckBox*> kinds;
    for (int id = 10229; id <= 10234; ++id)
        kinds.push_back(dialog.findChild<QCheckBox*>(QStringLiteral("c%1").arg(id)));
    return kinds;
}

inline void Click(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton);
}

}  // namespace ocr_test
