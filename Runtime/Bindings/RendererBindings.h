#pragma once

// The engine side of KestoEngine.Light (intensity), KestoEngine.Renderer (switching, materials,
// bounds, sorting) and LineRenderer.SetColors.
void RegisterRendererBindings();
