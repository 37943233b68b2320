#pragma once

// What the built-in resources hold for the GUI: the skin "GameSkin/GameSkin.guiskin" (a script
// object of the GUISkin script with its box, button, label and window styles) and the images
// its styles and the authorisation dialog draw, made here. Installed with the GUI's classes.
void InstallBuiltinGUISkinContent();
