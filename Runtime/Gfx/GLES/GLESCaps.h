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
// On the OpenGL ES 3 context the shell chose (rendering API 3) the 2.0 device draws through the pooled 3.0 buffers and backs
// uniform blocks with buffers: loads their core functions into the current table and turns
// range mapping and uniform buffers on. False (both off) on any other context.
bool EnableGLES3BuffersOnGLES3Context(GraphicsCaps& caps);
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
