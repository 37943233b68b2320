#pragma once

#include "Runtime/Gfx/GraphicsCaps.h"

#include <string>

// Reading the OpenGL ES driver into the capability record.

// Driver strings, vendor flags and limits; prints the renderer, vendor, version and extensions.
void ReadGLStrings(GraphicsCaps& caps);
// The step both OpenGL ES capability set-ups run first.
void InitCommonCapsGLES20(GraphicsCaps& caps);
void InitCommonCapsGLES30(GraphicsCaps& caps);
void InitCapsGLES20(GraphicsCaps& caps);
// Chooses the program-binary cache folder; true when program binaries are cached.
bool InitProgramBinaryCache();
// The cache folder chosen by InitProgramBinaryCache; empty when there is none.
const std::string& GetProgramBinaryCacheFolder();

// What follows the third word of "OpenGL ES <digit>... <driver text>", or "n/a".
std::string ParseGLDriverVersion(const char* version);
// The smallest power of two not below the physical memory, divided by 4.
int EstimateVideoMemoryMB(int physicalMemoryMB);
// Whether a small texture of the format can be attached to a complete framebuffer.
bool TestRenderTextureFormatGLES(unsigned internalFormat, unsigned format, unsigned type);

// The OpenGL ES part of the capability record, published for the GLSL program code.
const GraphicsCaps::GLES* GetGLESCapsForPrograms();
