#pragma once

class GfxDeviceGLES20;
class GfxDeviceGLES30;

// Opens the off-screen EGL surface GL tests draw on, at width x height. False when this
// machine has no EGL display; the test skips then with HostGLLastError() as the reason (and
// fails where drawing is required, Tests/Support/DrawingRequirement.h).
bool OpenHeadlessGLDisplay(int width, int height);

// Opens the host's EGL display with the surface settings as they are; true (and a failure where
// drawing is required) when there is none.
bool HostGLDisplayMissing();

// Makes a GLES 2.0 device on the open display current, in the plain state a drawn-frame test
// starts from: identity projection, view and world matrices, no fog, default blend, raster and
// depth states. Null when the device cannot be made. Free it with DestroyPlainDeviceGLES20.
GfxDeviceGLES20* CreatePlainDeviceGLES20();
void DestroyPlainDeviceGLES20(GfxDeviceGLES20* device);

// The same on the OpenGL ES 3.0 device (the shell's version-3 context, as the player chooses
// it on Mesa). The capability record is filled for 3.0; the caller restores it when later
// tests need the 2.0 one. Null when no version-3 context can be had. Free it with
// DestroyPlainDeviceGLES20.
GfxDeviceGLES30* CreatePlainDeviceGLES30();
