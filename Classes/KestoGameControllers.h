#pragma once

#include <cstdint>

// The shell's game controllers over the host input's controllers: each poll reports the
// connected controllers, in slot order, as joysticks 1, 2, ...: the sticks (extended pads) or
// the directional pad (standard pads) as axes, the buttons under "joystick <n> button <b>"
// and "joystick button <b>", and a start press since the last poll as button 0.

// Once, before the application starts: makes the controllers known to the polls.
void KestoLookUpGameControllerClass();
// Run at the end of every touch commit.
void KestoPollGameControllers();
// The pause flags of controllers 0 to 3 (a test's view; a later controller has none).
bool KestoControllerPauseFlag(int32_t index);
// Forgets the look-up and the flags.
void KestoResetGameControllers();
