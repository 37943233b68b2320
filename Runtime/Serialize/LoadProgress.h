#pragma once

// The progress of one load operation, owned by the operation and advanced by the batch loads
// on the loading thread: one step per object they were asked for, read or skipped.
struct LoadProgress
{
    float* progressOut = nullptr;
    float maxProgress = 0.0f;
    float total = 0.0f;
    float done = 0.0f;
};

// done moves one towards total; the reported value runs from 0 to maxProgress and is
// 1.0 for an operation that has nothing to read.
void StepLoadProgress(LoadProgress& progress);
