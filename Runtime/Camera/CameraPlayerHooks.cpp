#include "Runtime/Camera/CameraPlayerHooks.h"

#include "Runtime/Camera/CameraRegistry.h"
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
    GetLevelLoadingHooks().updateCameraRenderers = PrepareRenderersForFrame;
}
