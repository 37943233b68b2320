#include "Runtime/Serialize/LoadProgress.h"

#include <algorithm>

void StepLoadProgress(LoadProgress& progress)
{
    progress.done = std::min(progress.done + 1.0f, progress.total);
    if (progress.progressOut == nullptr)
        return;
    *progress.progressOut = progress.total == 0.0f ? 1.0f : progress.done * progress.maxProgress / progress.total;
}
