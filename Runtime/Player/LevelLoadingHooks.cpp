#include "Runtime/Player/LevelLoadingHooks.h"

LevelLoadingHooks& GetLevelLoadingHooks()
{
    static LevelLoadingHooks hooks;
    return hooks;
}
