// mapwatch: watches the X display ($DISPLAY) for the next top-level window to be mapped
// and prints when that happened, in microseconds since the epoch (the clock bash's
// EPOCHREALTIME reads), then ends. It prints "ready" once it is listening, so that the
// launcher starts the program only then. Without a window manager, a program's window
// is a child of the root window, so its mapping is seen there.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapwatch: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_void_cookie_t listen = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, listen),
                                                                         &std::free);
        error) {
        std::fprintf(stderr, "mapwatch: cannot watch the root window\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        // Menus and tooltips bypass the window manager; a program's window does not.
        if (reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect)
            continue;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("mapped_us %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        return 0;
    }
    std::fprintf(stderr, "mapwatch: the display went away\n");
    return 1;
}
