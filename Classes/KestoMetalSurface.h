#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MTLCommandBuffer;
class MTLFrameworkBundle;

// The shell's Metal side besides the display surfaces: the framework bundle it loads at launch,
// waiting for the GPU, the counts of frames and draws it reports at the end, and the frames
// kept for -png.

// The system's default Metal device of the recording layer (retained), for SetKestoMetalLayer.
void* KestoCreateSystemMetalDevice();
// Prints how many Metal objects are still alive once everything was released, and reports each
// as an error: at exit there should be none.
size_t KestoReportMetalObjectsAtExit();

// Loads the framework bundle; false when it cannot be had.
bool KestoLoadMetalFramework();
void KestoUnloadMetalFramework();
MTLFrameworkBundle* KestoMetalFrameworkBundle();

// Returns once the GPU finished every frame committed on the main display's queue so far
// (their completion handlers ran).
void KestoWaitForMetalGPU();

// The frame counts: a frame handed to the engine, a frame the GPU completed (any thread), the
// draws of a command buffer being committed.
void KestoMetalFrameBegun();
void KestoMetalFrameCompleted(uint64_t frame);
void KestoCountCommittedMetalDraws(const MTLCommandBuffer& commandBuffer);
uint64_t KestoMetalFramesBegun();
uint64_t KestoMetalFramesCompleted();
uint64_t KestoMetalDrawsCommitted();

// With -png: every presented frame of the main display is read back through the device's
// screenshot (rows from the top) before its drawable is presented, and the last one can be saved.
void KestoKeepMetalFrames(bool keep);
void KestoKeepPresentedMetalFrame(int width, int height);
bool KestoHasKeptMetalFrame();
bool KestoSaveLastMetalFramePNG(const std::string& path, std::string& error);
