#pragma once

// The engine side of KestoEngine.Canvas (the root's mode, camera and scale, the canvas's own
// order and layer, the default UI materials) and of KestoEngine.CanvasGroup's switches.
void RegisterCanvasBindings();
