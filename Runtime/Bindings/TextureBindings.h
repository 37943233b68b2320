#pragma once

// The native side of KestoEngine.Texture and Texture2D: sizes, creation, the white texture,
// image files in and out.
void RegisterTextureBindings();
