#pragma once

// The managed immediate-mode GUI over the engine's GUI state and native styles: colours and
// flags, controls, windows, control IDs, the clip stack, the copy buffer, the built-in skin,
// and the native records behind GUIStyle, GUIStyleState and RectOffset.
void RegisterIMGUIBindings();
