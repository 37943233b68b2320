#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MTLCommandQueue;
class MTLDevice;
class MTLFrameworkBundle;

// The shell's Metal side: the framework bundle it loads at launch, the main display's Metal
// layer with its command queue and depth buffer, and the frame around the player loop (next
// drawable, frame start, present, completion handler, commit).

// The system's default Metal device of the recording layer (retained), for SetKestoMetalLayer.
void* KestoCreateSystemMetalDevice();
// Prints how many Metal objects are still alive once everything was released, and reports each
// as an error: at exit there should be none.
size_t KestoReportMetalObjectsAtExit();

// Loads the framework bundle; false when it cannot be had.
bool KestoLoadMetalFramework();
void KestoUnloadMetalFramework();
MTLFrameworkBundle* KestoMetalFrameworkBundle();

// Builds the main display's layer, queue and depth buffer at the size (again on a new size).
void KestoCreateMetalSurface(MTLDevice* device, int width, int height);
MTLCommandQueue* KestoMetalCommandQueue();
// Returns once the GPU finished every frame committed so far (their completion handlers ran).
void KestoWaitForMetalGPU();
// Waits for the frames in flight, then releases the surface's objects.
void KestoDestroyMetalSurface();

// Before the player loop: takes the next drawable and begins the engine's frame on it. False
// when no drawable could be had (the frame is then not drawn into the layer).
bool KestoBeginMetalFrame();
// Inside the device's present: asks the frame's command buffer to present the drawable.
void KestoPresentMetalFrame();
// After the player loop: commits the frame's command buffer with a completion handler that
// reports the finished frame.
void KestoEndMetalFrame();
// Frames the shell began, and the last one the GPU finished.
uint64_t KestoMetalFramesBegun();
uint64_t KestoMetalFramesCompleted();
// Draw calls of the frames committed so far.
uint64_t KestoMetalDrawsCommitted();
// With -png: every presented frame is read back through the device's screenshot (rows from the
// top) and the last one can be saved.
void KestoKeepMetalFrames(bool keep);
bool KestoHasKeptMetalFrame();
bool KestoSaveLastMetalFramePNG(const std::string& path, std::string& error);
