#pragma once

struct GLESDispatch;
struct GraphicsCaps;

// Sets filtering, wrapping and anisotropy on the texture bound to `target` of the active unit.
// Both devices share it so a 2D texture samples the same whichever one uploaded it.
void ApplyTextureSamplingGLES(const GLESDispatch& gl, const GraphicsCaps& caps, unsigned target, int filter, int wrap,
                              int anisoLevel, bool hasMipMaps);
