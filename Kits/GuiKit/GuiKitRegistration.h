#pragma once

// Links the GUI kit's classes into the program and registers the controls' "Opacity" with the
// tween kit, so `TweenConfig.floatProp("Opacity", ...)` fades a control. Called on the player's
// start-up path by the application that uses the kit.
void RegisterGuiKit();
