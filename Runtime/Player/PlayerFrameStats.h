#pragma once

#include <cstdint>

// The per-frame statistics handed to the application shell with every present. Times are in
// ticks of the platform clock; each is the sum over the frame of the step named.
struct KestoFrameStats
{
    uint64_t fixedBehaviourTime = 0;
    uint64_t physicsTime = 0;
    uint64_t behaviourTime = 0;
    uint64_t coroutineTime = 0;
    uint64_t skinningTime = 0;
    uint64_t animationTime = 0;
    uint64_t renderTime = 0;
    uint64_t deviceCounterA = 0;
    uint64_t clearTime = 0;
    int32_t fixedStepCount = 0;
    uint64_t drawTime = 0;
    int32_t drawCalls = 0;
    int32_t drawTriangles = 0;
    int32_t drawVertices = 0;
    uint64_t batchTime = 0;
    int32_t batchTriangles = 0;
    int32_t batchTrianglesSent = 0;
    int32_t batchVertices = 0;
};

// The player loop's own share of the statistics: a fixed set of counters, so keeping them
// allocates nothing. Accumulated while the frame runs, copied at present, then cleared.
struct PlayerFrameTiming
{
    uint64_t fixedBehaviourTime = 0;
    uint64_t physicsTime = 0;
    uint64_t behaviourTime = 0;
    uint64_t coroutineTime = 0;
    uint64_t skinningTime = 0;
    uint64_t animationTime = 0;
    uint64_t renderTime = 0;
    int32_t fixedStepCount = 0;
};
