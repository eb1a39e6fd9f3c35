#pragma once

// A notification area for tests and benchmarks under an X server without a
// desktop: an X client of its own that owns the screen's tray selection, so
// the program finds a tray host. It never docks an icon. Users link xcb.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace sonolux::test {

// An X client that owns the notification area's selection of the screen.
class StandInTrayHost
{
public:
    StandInTrayHost()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (!connection_ || xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        const xcb_window_t root = screens.data->root;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber);
        const xcb_atom_t selection = intern(name.c_str());
        xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
        // Hosts announce themselves to the clients already running.
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = root;
        manager.type = intern("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window_;
        xcb_send_event(connection_, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
        xcb_flush(connection_);
    }
    StandInTrayHost(const StandInTrayHost&) = delete;
    StandInTrayHost& operator=(const StandInTrayHost&) = delete;
    ~StandInTrayHost()
    {
        if (connection_) {
            if (window_)
                xcb_destroy_window(connection_, window_);
            xcb_disconnect(connection_);
        }
    }

private:
    xcb_atom_t intern(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
};

} // namespace sonolux::test
