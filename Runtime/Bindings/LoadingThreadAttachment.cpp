#include "Runtime/Bindings/LoadingThreadAttachment.h"

#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Player/LevelLoadingHooks.h"

void RegisterLoadingThreadAttachment()
{
    LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    hooks.attachLoadingThread = &AttachLoadingThreadToScripting;
    hooks.detachLoadingThread = &DetachLoadingThreadFromScripting;
}
