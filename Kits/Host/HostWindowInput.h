#pragma once

#include "Kits/Host/HostInput.h"

#include <cstdint>

// The window's touches as the shell's game view receives them: SDL's finger events and the
// left mouse button (the mouse is one touch of its own), in window points with the origin at
// the top left, together with the window's size at the event, tracked by the host input's
// touch tracker (previous locations, the set of all touches). Window size changes are
// watched separately, since the application's event pump consumes the window events.

// Takes SDL's waiting input events: touches and the left mouse button go to the handler,
// every other input event (keys, controllers) into the host input's queue; with no handler
// everything goes to the host input. Does nothing before SDL is started.
void HostDispatchSDLInput(HostInput& input, HostTouchTracker::Handler touchHandler, void* context);

// Starts watching the window's size changes (once; later calls do nothing). False before
// SDL's events are up.
bool HostWatchWindowResize();
// The newest window size reported since the last call; false when the size did not change.
bool HostTakeWindowResize(int& outWidth, int& outHeight);
