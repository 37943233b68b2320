#pragma once

#include <cstdint>

// The shell's camera capture as the engine's camera textures reach it: the devices with their
// names and sides, a capture per texture that the shell runs and whose frames it reports, the
// last frame's size, pixels, rotation and mirroring, and whether frames can go to the GPU
// without the CPU (the texture cache). Until the shell installs them there is no camera.
struct KestoCameraCaptureFunctions
{
    void (*enumerateDevices)(void* context, void (*device)(void* context, const char* name, int isFrontFacing)) = nullptr;
    // A capture of the device at the index delivering to `userData`, not running; null when
    // capture cannot be had.
    void* (*init)(int deviceIndex, int width, int height, int fps, void* userData) = nullptr;
    void (*start)(void* capture) = nullptr;
    void (*pause)(void* capture) = nullptr;
    // Stops and frees the capture.
    void (*stop)(void* capture) = nullptr;
    void (*getSize)(void* capture, int* outWidth, int* outHeight) = nullptr;
    // The last frame as rows of width 32-bit pixels, bottom row first.
    void (*readToMemory)(void* capture, void* destination, int width, int height) = nullptr;
    int (*videoRotationDeg)(void* capture) = nullptr;
    int (*isFlipped)(void* capture) = nullptr;
    // Where each frame goes: its texture (a GL name or a Metal texture) and the capture's user data.
    void (*setFrameCallback)(void (*callback)(uintptr_t texture, void* userData)) = nullptr;
    bool (*textureCacheSupported)() = nullptr;
};
void SetKestoCameraCaptureFunctions(const KestoCameraCaptureFunctions& functions);
const KestoCameraCaptureFunctions& GetKestoCameraCaptureFunctions();
