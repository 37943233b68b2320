#pragma once

// The native side of KestoEngine.GUIElement, GUILayer, GUITexture and GUIText: hit tests
// against screen rectangles and the texture and text setters.
void RegisterGUIElementBindings();
