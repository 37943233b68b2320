#pragma once
// A hand on the desktop: the pointer moved and its left button clicked through the X server's test
// extension, over the window the player shows on a private display, as a person would click.
#include <string>

namespace EndToEnd
{
// Clicks at the point of the game's screen (pixels from the bottom left of a `screenWidth` x
// `screenHeight` screen) in the one shown top-level window on `display`; false with the reason
// when the display, its test extension or a shown window is missing.
bool ClickInGameWindow(const std::string& display, float x, float y, int screenWidth, int screenHeight,
                       std::string& error);
} // namespace EndToEnd
