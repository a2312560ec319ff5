// Lists top-level X11 windows ("list": id, title, geometry, process id per
// line), asks
// one to close ("close <id>") the way a window manager's close button does,
// moves and resizes one ("move <id> <x> <y> <width> <height>") as a user
// dragging it would, prints the _NET_WM_STATE atoms of one ("state <id>") and
// the size of the screen ("screen": width height) and the top-level window
// holding the keyboard focus ("focus": its id, 0 for none); "unfocus" takes
// the keyboard focus from every window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string titleOf(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The _NET_WM_PID of the window, 0 when it has none.
unsigned long processOf(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after, pid = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
        if (count == 1) pid = *reinterpret_cast<const unsigned long*>(data);
        XFree(data);
    }
    return pid;
}

// A window may go away between listing and asking about it.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 3;
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    if (std::strcmp(argv[1], "list") == 0) {
        Window rootReturn, parent, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, root, &rootReturn, &parent, &children, &count);
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) ||
                attributes.map_state != IsViewable) {
                continue;
            }
            const std::string title = titleOf(display, children[i]);
            if (title.empty()) continue;
            std::printf("%lu\t%s\t%d %d %d %d\t%lu\n", children[i], title.c_str(), attributes.x,
                        attributes.y, attributes.width, attributes.height,
                        processOf(display, children[i]));
        }
        if (children) XFree(children);
    } else if (std::strcmp(argv[1], "close") == 0 && argc > 2) {
        const Window window = std::strtoul(argv[2], nullptr, 10);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    } else if (std::strcmp(argv[1], "move") == 0 && argc > 6) {
        const Window window = std::strtoul(argv[2], nullptr, 10);
        XMoveResizeWindow(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
                          unsigned(std::atoi(argv[5])), unsigned(std::atoi(argv[6])));
        XSync(display, False);
    } else if (std::strcmp(argv[1], "focus") == 0) {
        // The top-level window that holds the keyboard focus, 0 for none.
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        while (focus != None && focus != PointerRoot && focus != root) {
            Window rootReturn, parent, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, focus, &rootReturn, &parent, &children, &count)) break;
            if (children) XFree(children);
            if (parent == root) break;
            focus = parent;
        }
        std::printf("%lu\n", focus == PointerRoot || focus == root ? 0ul : focus);
    } else if (std::strcmp(argv[1], "unfocus") == 0) {
        // The keyboard focus leaves every window, as when the user turns to
        // another program.
        XSetInputFocus(display, None, RevertToNone, CurrentTime);
        XSync(display, False);
    } else if (std::strcmp(argv[1], "screen") == 0) {
        std::printf("%d %d\n", DisplayWidth(display, DefaultScreen(display)),
                    DisplayHeight(display, DefaultScreen(display)));
    } else if (std::strcmp(argv[1], "state") == 0 && argc > 2) {
        const Window window = std::strtoul(argv[2], nullptr, 10);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                               False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
            data) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                char* name = XGetAtomName(display, atoms[i]);
                if (name) {
                    std::printf("%s\n", name);
                    XFree(name);
                }
            }
            XFree(data);
        }
    } else {
        return 2;
    }
    XCloseDisplay(display);
    return 0;
}
