#pragma once

// The game view's share of the window: the window's touches and mouse go to the engine's touch
// entry points, its other input to the host input, and a changed window size becomes the
// system screen size. Run before each frame's input update; does nothing without a window.
void KestoPumpWindowInput();
// The same for touches injected into the host input (screen pixels from the bottom left),
// measured in the game view; run before every frame's input update, with or without a window.
void KestoDeliverInjectedTouches();
// Which view lies at a game-view point (null for the game view itself); a touch belongs to the
// view it began on. Null for none.
void SetKestoTouchHitTest(const void* (*hitTest)(float x, float y));
