#pragma once

class GfxDeviceGLES20;

// The engine a drawn-frame child process of the sample tests runs a sample script on: the
// classes, the sample's script runtime, message tables, a script manager over the engine's and the
// sample's assemblies, a plain OpenGL ES 2.0 device and the shader machinery with the error
// shader. The caller opens the display first. Ends the process with status 3 when no device can
// be made.
GfxDeviceGLES20* StartScriptedFrameEngine();
