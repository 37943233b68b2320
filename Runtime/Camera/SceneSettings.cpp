#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Objects/ClassRegistration.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SceneSettings)

namespace
{
void CreateSceneRegistries()
{
    CreateSceneRendererRegistry();
    CreateLODGroupRegistry();
}

void DestroySceneRegistries()
{
    DestroyLODGroupRegistry();
    DestroySceneRendererRegistry();
    FreeCullingArrayPool();
}
} // namespace

void SceneSettings::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (HasSceneRendererRegistry())
        GetSceneRendererRegistry().RequestOcclusionRebuild();
}

void SceneSettings::RegisterClassCallbacks()
{
    ClassRegistration<SceneSettings>::RegisterClassCallbacks(&CreateSceneRegistries, nullptr,
                                                              &DestroySceneRegistries);
}
