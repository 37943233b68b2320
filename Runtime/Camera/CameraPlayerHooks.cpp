#include "Runtime/Camera/CameraPlayerHooks.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PlayerLoop.h"

void RenderCameras()
{
    if (!HasCameraRegistry())
        return;
    CameraRegistry& registry = GetCameraRegistry();
    registry.RenderTextureTargetCameras();
    registry.RenderScreenCameras();
}

void InstallCameraPlayerHooks()
{
    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.renderCameras = RenderCameras;
    loop.updateCameraRenderers = PrepareRenderersForFrame;
    loop.updateVisibility = FinishSceneVisibilityFrame;
    loop.sceneEndFrame = ClearSceneIntermediateRenderers;
    LevelLoadingHooks& loading = GetLevelLoadingHooks();
    loading.updateCameraRenderers = PrepareRenderersForFrame;
    loading.mergeLoadedLightmaps = MergeLoadedLightmapSettings;
    CameraFrameHooks& frame = GetCameraFrameHooks();
    frame.rebuildSceneRenderersIfRequested = [] {
        if (HasSceneRendererRegistry())
            GetSceneRendererRegistry().RebuildIfRequested();
    };
    frame.applyDeferredRendererRemovals = [] {
        if (HasSceneRendererRegistry())
            GetSceneRendererRegistry().ApplyDeferredRemovals();
    };
}
