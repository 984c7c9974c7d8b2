// CDlgImportProgress: the modeless progress dialog of importing files, over
// its disabled owner: which file of how many, a bar with its per cent, and
// Cancel (disabled after the first press).
#pragma once

#include <QElapsedTimer>

#include "app/modeless_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CDlgImportProgress : public ModelessDialog {
    Q_OBJECT

public:
    explicit CDlgImportProgress(QWidget* parent = nullptr);

    bool Create(QWidget* parent);

    // Set by the caller before each file.
    void SetFileIndex(int index) { fileIndex_ = index; }
    int FileIndex() const { return fileIndex_; }
    void SetFileCount(int count) { fileCount_ = count; }

    void SetFileName(const QString& name);
    void SetFileNameStep(const QString& step);
    void SetFileNameStatus(const QString& status);
    // Moves the bar and the per-cent text and lets the waiting events run
    // when they are due; the previous position.
    int SetPos(int position);
    // Lets the waiting events run when they are due; true once Cancel was
    // pressed.
    bool CheckCancel();

    // "%dファイル中の%dファイル目\n" when the count is not 1, else empty.
    static QString FilePrefix(int count, int index);
    // The per-cent text of a bar position.
    static QString PercentText(int position, int minimum, int maximum);

protected:
    void OnCancel() override;

private:
    // The file's line: its name, fitted to the line, and `after` it.
    void ShowFileName(const QString& after);
    // Lets the waiting events run, and so repaints the dialog, at most about
    // 30 times a second, and always for the final state (the last file's
    // bar at its end).
    void PumpWhenDue(bool finalState);

    QProgressBar* bar_;
    QLabel* percent_;
    QLabel* message_;
    QPushButton* cancel_;
    QString fileName_;
    int fileIndex_ = 0;
    int fileCount_ = 0;
    QElapsedTimer sincePump_;
};
