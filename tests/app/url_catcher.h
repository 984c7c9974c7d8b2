// Takes the addresses the program opens in the browser, in place of the
// browser: install it with QDesktopServices::setUrlHandler(scheme, catcher,
// "open").
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace testing_support {

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace testing_support
