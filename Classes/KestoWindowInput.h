#pragma once

// The game view's share of the window: the window's touches and mouse go to the engine's touch
// entry points, its other input to the host input, and a changed window size becomes the
// system screen size. Run before each frame's input update; does nothing without a window.
void KestoPumpWindowInput();
