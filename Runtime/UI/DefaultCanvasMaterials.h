#pragma once

class Material;

// The built-in materials of UI elements without their own: made on first use, once per
// process, hidden and never saved; they live until the process ends.
Material* GetDefaultCanvasMaterial();
Material* GetDefaultCanvasTextMaterial();
