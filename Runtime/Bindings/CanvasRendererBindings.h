#pragma once

// The engine side of KestoEngine.CanvasRenderer: colour, mask flag, material and texture, the
// vertices of a list or an array (read in place, 60 bytes each), clearing and the depth.
void RegisterCanvasRendererBindings();
