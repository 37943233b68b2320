#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
struct GraphicsCaps;

// Creation flag bits of StartGraphicsDevice.
enum GfxCreationFlags : uint32_t
{
    kGfxCreateThreaded = 1,
    kGfxCreateDirect = 4,
};

// Chooses and creates the device for the shell's rendering API, makes it current and
// completes the capability record; true when a device exists.
bool StartGraphicsDevice();

// Rendering APIs the shell sets up: 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal.
GfxDeviceRenderer DeviceTypeForRenderingAPI(int renderingAPI);
uint32_t ComputeGfxCreationFlags(int processorCount, bool interactive);
GfxDevice* CreateDeviceOfType(GfxDeviceRenderer type);
// Sets the deferred-lighting capability from the others and the physical memory
// (0: unknown).
void CompleteCapsAfterDeviceCreation(GraphicsCaps& caps, int physicalMemoryMB);
// The flags the last StartGraphicsDevice computed.
uint32_t GetLastGfxCreationFlags();

// The factory of each device type, installed by that device's code.
using GfxDeviceFactory = GfxDevice* (*)();
void SetGfxDeviceFactory(GfxDeviceRenderer type, GfxDeviceFactory factory);
// Makes the current device, when there is one, forget the state it has sent to the driver, so
// that the next draws send theirs afresh.
void InvalidateCurrentGfxDeviceState();
bool IsGfxDeviceFactoryInstalled(GfxDeviceRenderer type);

// The rendering API the application shell chose; set by the shell before the engine starts.
void SetSelectedRenderingAPI(int renderingAPI);
int GetSelectedRenderingAPI();
// Physical memory in megabytes, cached after the first call; 0 when unknown.
int QueryPhysicalMemoryMB();
