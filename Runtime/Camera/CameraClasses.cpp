#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/PrePassRenderLoop.h"

#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/QualitySettings.h"

void RegisterCameraClasses()
{
    AddClassCallbacksOfAll<GraphicsSettings, Camera, SceneSettings, LightmapSettings, LODGroup, OcclusionPortal,
                           OcclusionArea, RenderSettings, Skybox, Light, LightProbes, LightProbeGroup, Projector, Flare, Halo,
                           LensFlare, FlareLayer, HaloLayer, HaloManager>();

    InitializeLightShaderParameters();
    InitializeShadowKeywords();
    InstallForwardAndVertexLitLoops();
    InstallPrePassLightingLoop();
    InstallImageFilterSeams();

    QualityTargets targets = GetQualityTargets();
    targets.setLODBias = &SetLODBiasOfRegistry;
    targets.setMaximumLODLevel = &SetMaximumLODLevelOfRegistry;
    SetQualityTargets(targets);
}
