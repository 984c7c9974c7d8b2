/*
 * Gives a live widget one child endpoint that can be posted to by number: Open finds or makes it
 * and answers its id, and Post sends to such an id.
 */
#include "twainport/qt_window_endpoints.h"

#include <QPointer>
#include <QWidget>

#include "twainport/qt_parent_window.h"
#include "twainport/window_endpoint.h"

namespace twainport {
namespace {

constexpr const char* kEndpointName = "TwainPortWindowEndpoint";

}  // namespace

std::uint32_t QtWindowEndpoints::Open(void* window) {
    QWidget* widget = LiveWidget(window);
    if (widget == nullptr) return 0;
    auto* endpoint = dynamic_cast<WindowEndpoint*>(
        widget->findChild<QObject*>(kEndpointName, Qt::FindDirectChildrenOnly));
    if (endpoint == nullptr) {
        // The guard is a weak pointer, so asking about a destroyed widget answers false instead of
        // touching freed memory.
        endpoint = new WindowEndpoint(widget, [widget = QPointer<QWidget>(widget)] {
            return widget != nullptr && widget->isEnabled();
        });
        endpoint->setObjectName(kEndpointName);
    }
    if (endpoint->Listen()) return endpoint->id();
    delete endpoint;
    return 0;
}

EndpointAnswer QtWindowEndpoints::Post(std::uint32_t id, std::int64_t wParam, std::int64_t lParam) {
    return PostHotScanMessage(id, wParam, lParam);
}

}  // namespace twainport
