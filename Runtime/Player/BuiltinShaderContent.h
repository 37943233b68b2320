#pragma once

// Gives the default resources writer the built-in shaders' texts and the sprite material its
// shader. Part of the engine's class registration.
void InstallBuiltinShaderContent();
