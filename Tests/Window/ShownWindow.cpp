#include "Tests/Window/ShownWindow.h"

#include <X11/Xlib.h>

bool FindShownTopLevelWindow(Display* display, bool (*accept)(Display* display, unsigned long window), int& x, int& y,
                             int& width, int& height)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        if ((accept == nullptr || accept(display, children[i])) && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable)
        {
            Window child = 0;
            found = XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child) != 0;
            width = attributes.width;
            height = attributes.height;
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
