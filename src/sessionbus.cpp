// X11 only (POSIX): no other system starts a session bus for a display.
#include "sessionbus.h"

#include <QGuiApplication>
#include <QSysInfo>

#include <xcb/xcb.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Whether a bus listens at this path: a folder, a plain file or a socket nobody serves
// any more is no bus, and libdbus would go on to start one.
bool BusAnswersAt(const QByteArray& path)
{
    sockaddr_un address{};
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;
    // A bus whose queue of new connections is full still runs.
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(socket);
    return answers;
}

// Whether dbus-launch already started a bus for this user on this display: it then owns
// the selection that libdbus asks for before it would start another one.
bool BusStartedForDisplay(xcb_connection_t* connection)
{
    const passwd* user = getpwuid(getuid());
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!user || machine.isEmpty())
        return true; // no way to tell: leave it to libdbus
    const QByteArray name = "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + "_" + machine;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return true;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) { // no such atom: no bus was ever started here
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = !owner || owner->owner != XCB_NONE;
        std::free(owner);
    }
    std::free(atom);
    return owned;
}

} // namespace

void AvoidStartingSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && BusAnswersAt(runtime + "/bus"))
        return;
    // libdbus starts a bus only through an X display, and only Qt's X platform has an
    // accessibility bridge. The offscreen platform answers as X11 with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && !BusStartedForDisplay(x11->connection()))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // no such transport: the connection just fails
}
