#pragma once

// KestoEngine.Screen and KestoEngine.Display over the shell's screen manager: size, density,
// orientation, autorotation and resolution requests.
void RegisterScreenBindings();
