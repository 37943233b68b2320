#pragma once

// The native side of KestoEngine.Shader and Material: shaders by name, property IDs, new
// materials (from a shader, shader text or another material) and the material's properties.
void RegisterMaterialBindings();
