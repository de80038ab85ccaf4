#include "platform/desktop/WindowBackground.h"

#include <QColor>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

void setUndrawnWindowColour(QWindow& window, const QColor& colour)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || !colour.isValid())
        return;
    window.create();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The pixel in the window's own visual: red, green and blue of eight bits each, and on a
    // visual with an alpha channel (a window with see-through parts) an opaque alpha as well.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const int depth = geometry != nullptr ? geometry->depth : 0;
    std::free(geometry);
    if (depth != 24 && depth != 32)
        return;
    std::uint32_t pixel = colour.rgb() & 0xffffffu;
    if (depth == 32)
        pixel |= 0xff000000u;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}

} // namespace platform
