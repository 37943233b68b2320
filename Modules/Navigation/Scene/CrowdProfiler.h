#pragma once

#include "Modules/Navigation/Crowd/dtContext.h"

// The crowd's profiling context in the player: both switches on and every timer a no-op, so the
// crowd's calls cost one virtual call each and no clock is read.
class CrowdProfiler : public dtContext
{
public:
    CrowdProfiler()
    {
        logEnabled = 1;
        timerEnabled = 1;
    }
};
