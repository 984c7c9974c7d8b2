/*
 * Asks Qt for the session bus and drops the returned handle.
 */
#include "app/session_bus_warm_up.h"

#include <QDBusConnection>

void ConnectSessionBus() {
    QDBusConnection::sessionBus();
}
