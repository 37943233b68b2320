#pragma once

// KestoEngine.Input: keys, mouse buttons, axes, touches and text input over the input manager
// and the shell's touches.
void RegisterInputBindings();
