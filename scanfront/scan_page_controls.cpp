/*
 * Gives each page button a name made from its control number, 1052 becoming "c1052", and turns Esc
 * into a cancel command while swallowing Enter.
 */
#include "scanfront/scan_page_controls.h"

#include <QKeyEvent>
#include <QPushButton>

#include "scanfront/scan_page_host.h"

namespace scanfront {

QString PageControlName(int id) {
    return QStringLiteral("c%1").arg(id);
}

QPushButton* MakePageButton(const char* text, int id, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(PageControlName(id));
    // Enter would press an auto-default button in a dialog; with this off, the key is left to
    // TakePageKey.
    button->setAutoDefault(false);
    return button;
}

bool TakePageKey(QKeyEvent& event, ScanPageHost& host) {
    switch (event.key()) {
        case Qt::Key_Escape:
            host.RunCommand(kCancelCommand);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        default:
            return false;
    }
    event.accept();
    return true;
}

}  // namespace scanfront
