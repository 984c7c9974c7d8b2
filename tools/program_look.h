// The look of the program for the tools that show one of its windows for a
// screenshot: its title, its Japanese font family, and Qt's own texts in
// Japanese.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "panes/pane_art.h"
#include "platform/app_title.h"

// The application of such a tool, in the program's look.
class ToolApplication : public QApplication {
public:
    ToolApplication(int& argc, char** argv) : QApplication(argc, argv) {
        setApplicationDisplayName(QString::fromUtf8(platform::kAppTitle));
        QFont japanese(pane_art::kJapaneseFamily);
        japanese.setPointSizeF(QApplication::font().pointSizeF());
        setFont(japanese);
        if (qtTexts_.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTexts_);
    }

private:
    QTranslator qtTexts_;
};

// Saves a picture of `dialog` to `out` once it is drawn, then closes it.
inline void SaveWhenDrawn(QDialog& dialog, const QString& out) {
    QTimer::singleShot(500, &dialog, [&dialog, out] {
        dialog.grab().save(out);
        dialog.reject();
    });
}
