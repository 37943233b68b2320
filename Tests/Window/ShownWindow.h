#pragma once
// A shown window among the top-level windows of an X display, for tests that move a real pointer
// over it: where it stands on the screen and its size.
struct _XDisplay;

// The first viewable top-level window that `accept` takes (every one when it is null); false when
// none is shown.
bool FindShownTopLevelWindow(_XDisplay* display, bool (*accept)(_XDisplay* display, unsigned long window), int& x,
                             int& y, int& width, int& height);
