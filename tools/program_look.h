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

inline void UseProgramLook(QApplication& application, QTranslator& qtTexts) {
    application.setApplicationDisplayName(QString::fromUtf8(platform::kAppTitle));
    QFont font(pane_art::kJapaneseFamily);
    font.setPointSizeF(QApplication::font().pointSizeF());
    application.setFont(font);
    if (qtTexts.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
}

// Saves a picture of `dialog` to `out` once it is drawn, then closes it.
inline void SaveWhenDrawn(QDialog& dialog, const QString& out) {
    QTimer::singleShot(500, &dialog, [&dialog, out] {
        dialog.grab().save(out);
        dialog.reject();
    });
}
