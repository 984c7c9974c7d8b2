// The upgrade guide that start-up shows every tenth plain start: the text of
// "UpgradeGuide.txt" from the program folder and a box to stop the guide for
// good. "OK" also opens the product's web page; "キャンセル" only closes.
// Escape and the close box do nothing.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

class ProfileStore;

class CUpgradeGuideDlg final : public QDialog {
    Q_OBJECT

public:
    CUpgradeGuideDlg(ProfileStore& profile, QWidget* parent = nullptr);

    // The guide file's text; empty when it cannot be read.
    QString GuideText() const { return text_->toPlainText(); }

public slots:
    void reject() override {}

private:
    // Stores the check box as "NeverShowUpgradeMessage" and closes.
    void Close();

    ProfileStore& profile_;
    QPlainTextEdit* text_;
    QCheckBox* neverAgain_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
