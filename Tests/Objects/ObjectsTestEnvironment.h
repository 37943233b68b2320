#pragma once

#include <cstdint>

// What the test process saw of the created-ID counter before any case ran: the engine's
// classes are registered once, then the first created objects are made and the low IDs
// reserved, as the engine start does.
struct StartupInstanceIDs
{
    int32_t firstCreated;
    int32_t lastBeforeReserve;
    int32_t firstAfterReserve;
};

const StartupInstanceIDs& GetStartupInstanceIDs();
