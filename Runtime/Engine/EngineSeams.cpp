#include "Runtime/Engine/EngineSeams.h"

#include "Modules/Animation/AnimationClip.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"

#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Host/HostProcessExit.h"
#include "Kits/Host/HostURLOpener.h"
#include "Kits/TweenKit/TweenDriver.h"
#include "Kits/TweenKit/TweenProperty.h"
#include "Platform/iOS/ShellInterface.h"
#include "Platform/iOS/WWWStreamingReader.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"

namespace
{
const EngineSeam kEngineSeams[] = {
    // The frame (Runtime/Player/PlayerLoop.h).
    {"PlayerLoopHooks.animatorFixedFirstPass", [] { return GetPlayerLoopHooks().animatorFixedFirstPass != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.animatorFixedSecondPass", [] { return GetPlayerLoopHooks().animatorFixedSecondPass != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.animatorFirstPass", [] { return GetPlayerLoopHooks().animatorFirstPass != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.animatorSecondPass", [] { return GetPlayerLoopHooks().animatorSecondPass != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physicsBeforeFirstFixedStep", [] { return GetPlayerLoopHooks().physicsBeforeFirstFixedStep != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physicsFixedStep", [] { return GetPlayerLoopHooks().physicsFixedStep != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physicsInterpolation", [] { return GetPlayerLoopHooks().physicsInterpolation != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physicsStoppedClock", [] { return GetPlayerLoopHooks().physicsStoppedClock != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physicsCloth", [] { return GetPlayerLoopHooks().physicsCloth != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physics2DFixedStep", [] { return GetPlayerLoopHooks().physics2DFixedStep != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.physics2DInterpolation", [] { return GetPlayerLoopHooks().physics2DInterpolation != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.navigation", [] { return GetPlayerLoopHooks().navigation != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.legacyAnimation", [] { return GetPlayerLoopHooks().legacyAnimation != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.canvasRects", [] { return GetPlayerLoopHooks().canvasRects != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.canvasCameraSpace", [] { return GetPlayerLoopHooks().canvasCameraSpace != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.canvasWillRender", [] { return GetPlayerLoopHooks().canvasWillRender != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.canvasWorldSubmit", [] { return GetPlayerLoopHooks().canvasWorldSubmit != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.canvasCameraSubmit", [] { return GetPlayerLoopHooks().canvasCameraSubmit != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.canvasOverlays", [] { return GetPlayerLoopHooks().canvasOverlays != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.audioFixedUpdate", [] { return GetPlayerLoopHooks().audioFixedUpdate != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.audioUpdate", [] { return GetPlayerLoopHooks().audioUpdate != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.videoTextureUpdate", [] { return GetPlayerLoopHooks().videoTextureUpdate != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.audioSetPaused", [] { return GetPlayerLoopHooks().audioSetPaused != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.updateProceduralTextures", [] { return GetPlayerLoopHooks().updateProceduralTextures != nullptr; }, SeamState::Installed, "the procedural-texture kit"},
    {"PlayerLoopHooks.updateWebFileReaders", [] { return GetPlayerLoopHooks().updateWebFileReaders != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.updateVisibility", [] { return GetPlayerLoopHooks().updateVisibility != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.releaseUnusedTempBuffers", [] { return GetPlayerLoopHooks().releaseUnusedTempBuffers != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.networkUpdate", [] { return GetPlayerLoopHooks().networkUpdate != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.particlesStartFrame", [] { return GetPlayerLoopHooks().particlesStartFrame != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.legacyParticleEmitters", [] { return GetPlayerLoopHooks().legacyParticleEmitters != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.particlesCompleteFrame", [] { return GetPlayerLoopHooks().particlesCompleteFrame != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.updateCameraRenderers", [] { return GetPlayerLoopHooks().updateCameraRenderers != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.skinAll", [] { return GetPlayerLoopHooks().skinAll != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.renderCameras", [] { return GetPlayerLoopHooks().renderCameras != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.sceneEndFrame", [] { return GetPlayerLoopHooks().sceneEndFrame != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.finalizeScriptHandles", [] { return GetPlayerLoopHooks().finalizeScriptHandles != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.sendMouseEvents", [] { return GetPlayerLoopHooks().sendMouseEvents != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.updateMouseInsideScreen", [] { return GetPlayerLoopHooks().updateMouseInsideScreen != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.inputUpdate", [] { return GetPlayerLoopHooks().inputUpdate != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.applyPendingResolution", [] { return GetPlayerLoopHooks().applyPendingResolution != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.inputEndFrame", [] { return GetPlayerLoopHooks().inputEndFrame != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.clearInputEvents", [] { return GetPlayerLoopHooks().clearInputEvents != nullptr; }, SeamState::Unfilled, "the immediate-mode GUI input events"},
    {"PlayerLoopHooks.gameCenterStep", [] { return GetPlayerLoopHooks().gameCenterStep != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.pauseScreen", [] { return GetPlayerLoopHooks().pauseScreen != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.resumePlatformInput", [] { return GetPlayerLoopHooks().resumePlatformInput != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.resetPlatformInput", [] { return GetPlayerLoopHooks().resetPlatformInput != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerLoopHooks.presentToShell", [] { return GetPlayerLoopHooks().presentToShell != nullptr; }, SeamState::Installed, nullptr},
    // Start-up and shutdown (Runtime/Player/PlayerInitEngine.h).
    {"PlayerStartupHooks.registerClasses", [] { return GetPlayerStartupHooks().registerClasses != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.createScreenManager", [] { return GetPlayerStartupHooks().createScreenManager != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.destroyScreenManager", [] { return GetPlayerStartupHooks().destroyScreenManager != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.gpuNotSupportedReason", [] { return GetPlayerStartupHooks().gpuNotSupportedReason != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.startHardwareStatistics", [] { return GetPlayerStartupHooks().startHardwareStatistics != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.releaseHardwareStatistics", [] { return GetPlayerStartupHooks().releaseHardwareStatistics != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.setQuitRequested", [] { return GetPlayerStartupHooks().setQuitRequested != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.isQuitRequested", [] { return GetPlayerStartupHooks().isQuitRequested != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.stopVideoTextures", [] { return GetPlayerStartupHooks().stopVideoTextures != nullptr; }, SeamState::Installed, "the video textures (audio module)"},
    {"PlayerStartupHooks.networkQuit", [] { return GetPlayerStartupHooks().networkQuit != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.resetCursorFlags", [] { return GetPlayerStartupHooks().resetCursorFlags != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.syncUserDefaults", [] { return GetPlayerStartupHooks().syncUserDefaults != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.resetTouchInput", [] { return GetPlayerStartupHooks().resetTouchInput != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.waitForGraphicsDevice", [] { return GetPlayerStartupHooks().waitForGraphicsDevice != nullptr; }, SeamState::Installed, nullptr},
    {"PlayerStartupHooks.stopScreenshotThread", [] { return GetPlayerStartupHooks().stopScreenshotThread != nullptr; }, SeamState::Installed, nullptr},
    // The shell interface (Runtime/Player/PlayerInterface.h).
    {"KestoInterfaceHooks.startGraphicsDevice", [] { return GetKestoInterfaceHooks().startGraphicsDevice != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.notifyGfxInited", [] { return GetKestoInterfaceHooks().notifyGfxInited != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.startMotionSensors", [] { return GetKestoInterfaceHooks().startMotionSensors != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.initTouchInput", [] { return GetKestoInterfaceHooks().initTouchInput != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.updateMotionSensors", [] { return GetKestoInterfaceHooks().updateMotionSensors != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.commitTouchFrame", [] { return GetKestoInterfaceHooks().commitTouchFrame != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.applyInitialScreenSettings", [] { return GetKestoInterfaceHooks().applyInitialScreenSettings != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.requestResolution", [] { return GetKestoInterfaceHooks().requestResolution != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.requestedOrientation", [] { return GetKestoInterfaceHooks().requestedOrientation != nullptr; }, SeamState::Installed, nullptr},
    {"KestoInterfaceHooks.startFrameTimer", [] { return GetKestoInterfaceHooks().startFrameTimer != nullptr; }, SeamState::Unfilled, "the graphics device's frame timer (GPU timing of a frame; no device has one yet)"},
    {"KestoInterfaceHooks.rebuildDisplayList", [] { return GetKestoInterfaceHooks().rebuildDisplayList != nullptr; }, SeamState::Installed, nullptr},
    // Level loading (Runtime/Player/LevelLoadingHooks.h).
    {"LevelLoadingHooks.attachLoadingThread", [] { return GetLevelLoadingHooks().attachLoadingThread != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.detachLoadingThread", [] { return GetLevelLoadingHooks().detachLoadingThread != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.integrateThreadedTextureUploads", [] { return GetLevelLoadingHooks().integrateThreadedTextureUploads != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.isProceduralTextureSystemIdle", [] { return GetLevelLoadingHooks().isProceduralTextureSystemIdle != nullptr; }, SeamState::Installed, "the procedural-texture kit"},
    {"LevelLoadingHooks.updateProceduralTextures", [] { return GetLevelLoadingHooks().updateProceduralTextures != nullptr; }, SeamState::Installed, "the procedural-texture kit"},
    {"LevelLoadingHooks.beginProceduralTextureBatch", [] { return GetLevelLoadingHooks().beginProceduralTextureBatch != nullptr; }, SeamState::Installed, "the procedural-texture kit"},
    {"LevelLoadingHooks.waitForProceduralTextureBatch", [] { return GetLevelLoadingHooks().waitForProceduralTextureBatch != nullptr; }, SeamState::Installed, "the procedural-texture kit"},
    {"LevelLoadingHooks.hideOnScreenKeyboard", [] { return GetLevelLoadingHooks().hideOnScreenKeyboard != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.resetPlatformInput", [] { return GetLevelLoadingHooks().resetPlatformInput != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.levelWillChange", [] { return GetLevelLoadingHooks().levelWillChange != nullptr; }, SeamState::Unfilled, "the level-change listeners (audio, particles)"},
    {"LevelLoadingHooks.unloadUnusedAssets", [] { return GetLevelLoadingHooks().unloadUnusedAssets != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.clearTextGenerationCache", [] { return GetLevelLoadingHooks().clearTextGenerationCache != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.releaseUnusedTempBuffers", [] { return GetLevelLoadingHooks().releaseUnusedTempBuffers != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.resetGraphicsDeviceState", [] { return GetLevelLoadingHooks().resetGraphicsDeviceState != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.simulateParticlesFirstFrame", [] { return GetLevelLoadingHooks().simulateParticlesFirstFrame != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.updateCameraRenderers", [] { return GetLevelLoadingHooks().updateCameraRenderers != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.reawakePhysicsManager", [] { return GetLevelLoadingHooks().reawakePhysicsManager != nullptr; }, SeamState::Installed, nullptr},
    {"LevelLoadingHooks.mergeLoadedLightmaps", [] { return GetLevelLoadingHooks().mergeLoadedLightmaps != nullptr; }, SeamState::Installed, nullptr},
    // The camera pass (Runtime/Camera/CameraRegistry.h).
    {"CameraFrameHooks.rebuildSceneRenderersIfRequested", [] { return GetCameraFrameHooks().rebuildSceneRenderersIfRequested != nullptr; }, SeamState::Installed, nullptr},
    {"CameraFrameHooks.applyDeferredRendererRemovals", [] { return GetCameraFrameHooks().applyDeferredRendererRemovals != nullptr; }, SeamState::Installed, nullptr},
    {"CameraFrameHooks.renderCamera", [] { return GetCameraFrameHooks().renderCamera != nullptr; }, SeamState::Conditional, "tests; cameras render themselves without it"},
    {"CameraFrameHooks.waitForParticleJobs", [] { return GetCameraFrameHooks().waitForParticleJobs != nullptr; }, SeamState::Installed, nullptr},
    {"CameraFrameHooks.runQueuedRendererUpdates", [] { return GetCameraFrameHooks().runQueuedRendererUpdates != nullptr; }, SeamState::Installed, nullptr},
    {"CameraFrameHooks.submitCanvasesForCamera", [] { return GetCameraFrameHooks().submitCanvasesForCamera != nullptr; }, SeamState::Installed, nullptr},
    {"SetRenderTextureQueries", [] { return GetRenderTextureQueries().getSize != nullptr; }, SeamState::Installed, nullptr},
    {"SetDisplayCountFunction", [] { return IsDisplayCountFunctionInstalled(); }, SeamState::Installed, nullptr},
    // The render nodes (Runtime/Camera/BaseRenderer.h).
    {"SetRendererOfObjectFunction", [] { return IsRendererOfObjectFunctionInstalled(); }, SeamState::Installed, nullptr},
    {"SetBuiltinDefaultTexture", [] { return GetBuiltinDefaultTexture() != 0; }, SeamState::Installed, nullptr},
    // Set...Function seams.
    {"SetScriptExecutionOrderFunction", [] { return IsScriptExecutionOrderFunctionInstalled(); }, SeamState::Installed,
     nullptr},
    {"SetUserAuthorizationOperationFunctions", [] { return AreUserAuthorizationOperationFunctionsInstalled(); },
     SeamState::Installed, nullptr},
    {"SetDelayedCallClockFunctions", [] { return IsDelayedCallClockInstalled(); }, SeamState::Installed, nullptr},
    {"SetPersistentManagerHooks", [] { return GetPersistentManagerHooks().loadObject != nullptr; },
     SeamState::Installed, nullptr},
    {"SetScriptComponentFunctions", [] { return AreScriptComponentFunctionsInstalled(); }, SeamState::Installed, nullptr},
    {"SetScriptingRuntimeFunctions", [] { return HasScriptingRuntime(); }, SeamState::Installed, nullptr},
    {"SetGfxDeviceFactory", [] { return IsGfxDeviceFactoryInstalled(GfxDeviceRenderer::OpenGLES20); }, SeamState::Installed, nullptr},
    {"SetGLExtensionStringSource", [] { return IsGLExtensionStringSourceInstalled(); }, SeamState::Installed, nullptr},
    // The built-in meshes' shapes, which the default resources writer gives the mesh rows.
    {"SetBuiltinResourceContent(Mesh)", [] { return IsBuiltinResourceContentInstalled(Mesh::kClassID); }, SeamState::Installed, nullptr},
    // The built-in shaders' texts and the sprite material's shader.
    {"SetBuiltinResourceContent(Shader)", [] { return IsBuiltinResourceContentInstalled(Shader::kClassID); }, SeamState::Installed, nullptr},
    {"SetBuiltinResourceContent(Material)", [] { return IsBuiltinResourceContentInstalled(Material::kClassID); }, SeamState::Installed, nullptr},
    // The built-in font's bytes and its glyph texture.
    {"SetBuiltinResourceContent(Font)", [] { return IsBuiltinResourceContentInstalled(Font::kClassID); }, SeamState::Installed, nullptr},
    {"SetBuiltinResourceContent(Texture2D)", [] { return IsBuiltinResourceContentInstalled(Texture2D::kClassID); }, SeamState::Installed, nullptr},
    // The physics module, which cooks meshes' collision meshes among its other work.
    {"SetIPhysics", [] { return GetIPhysics() != nullptr; }, SeamState::Installed, nullptr},
    {"SetConsolePrintHook", [] { return IsConsolePrintHookInstalled(); }, SeamState::Conditional, "the shell, when standard output is not a terminal or file"},
    {"SetHostExitFunction", [] { return IsHostExitFunctionInstalled(); }, SeamState::Conditional, "the shell, under -png"},
    {"SetHostSpawnFunction", [] { return IsHostSpawnFunctionInstalled(); }, SeamState::Conditional, "tests; the player uses the built-in default"},
    {"System::SetRandomSeedSource", [] { return System::IsRandomSeedSourceInstalled(); }, SeamState::Conditional, "tests; the player uses the built-in clock seed"},
    {"SetCacheClockFunction", [] { return IsCacheClockFunctionInstalled(); }, SeamState::Conditional, "tests; the download cache uses the system clock"},
    {"SetWebFileReaderSleepFunction", [] { return IsWebFileReaderSleepFunctionInstalled(); }, SeamState::Conditional, "tests and fuzz drivers; the readers wait for real"},
    {"SetAppShellGLESHooks", [] { return GetAppShellGLESHooks().prepareContext != nullptr; }, SeamState::Installed, nullptr},
    {"SetKestoDisplayFunctions", [] { return GetKestoDisplayFunctions().systemSize != nullptr; }, SeamState::Installed, nullptr},
    {"SetDisplaySurfacesForgetter", [] { return IsDisplaySurfacesForgetterInstalled(); }, SeamState::Installed, nullptr},
    {"SetAutorotationRefresher", [] { return IsAutorotationRefresherInstalled(); }, SeamState::Installed, nullptr},
    {"SetAppShellMetalHooks", [] { return GetAppShellMetalHooks().device != nullptr; }, SeamState::Installed, nullptr},
    {"SetGfxDeviceFactory(OpenGLES30)", [] { return IsGfxDeviceFactoryInstalled(GfxDeviceRenderer::OpenGLES30); }, SeamState::Conditional, "the shell's graphics start-up (installed with the device)"},
    {"SetGfxDeviceFactory(Metal)", [] { return IsGfxDeviceFactoryInstalled(GfxDeviceRenderer::Metal); }, SeamState::Conditional, "the shell's graphics start-up (installed with the device)"},
    {"SetClearShaderHooks", [] { return AreClearShaderHooksInstalled(); }, SeamState::Installed, nullptr},
    {"SetGfxResourceReloadHooks.reloadAllShaders", [] { return GetGfxResourceReloadHooks().reloadAllShaders != nullptr; }, SeamState::Installed, nullptr},
    {"SetGfxResourceReloadHooks.reloadAllTextures", [] { return GetGfxResourceReloadHooks().reloadAllTextures != nullptr; }, SeamState::Installed, nullptr},
    {"SetGfxResourceReloadHooks.releaseAllRenderTextures", [] { return GetGfxResourceReloadHooks().releaseAllRenderTextures != nullptr; }, SeamState::Installed, nullptr},
    {"SetBuiltinShaderLookup", [] { return IsBuiltinShaderLookupInstalled(); }, SeamState::Installed, nullptr},
    {"SetMaterialTextureResolver", [] { return IsMaterialTextureResolverInstalled(); }, SeamState::Installed, nullptr},
    {"SetBuiltinDefaultTextureFunction", [] { return IsBuiltinDefaultTextureFunctionInstalled(); }, SeamState::Installed, nullptr},
    {"SetQualityTargets.textures", [] { return GetQualityTargets().setTextureMipLimit != nullptr && GetQualityTargets().setAnisotropicFiltering != nullptr; }, SeamState::Installed, nullptr},
    {"SetQualityTargets.lod", [] { return GetQualityTargets().setLODBias != nullptr; }, SeamState::Installed, nullptr},
    {"SetGlslGpuProgramFactory", [] { return GetGlslGpuProgramFactory() != nullptr; }, SeamState::Installed, nullptr},
    {"SetMetalGpuProgramFactory", [] { return GetMetalGpuProgramFactory() != nullptr; }, SeamState::Installed, nullptr},
    // The script kits (Kits/TweenKit): the driver behaviour the frames step, and the tween
    // properties their owners register by name.
    {"SetTweenDriverAvailableFunction", [] { return Kits::IsTweenDriverAvailableFunctionInstalled(); }, SeamState::Installed, nullptr},
    {"RegisterTweenProperty(\"_Color\")", [] { return Kits::FindTweenProperty("_Color") != nullptr; }, SeamState::Installed, nullptr},
    {"RegisterTweenProperty(\"Opacity\")", [] { return Kits::FindTweenProperty("Opacity") != nullptr; }, SeamState::Installed, nullptr},
    {"SetRendererBatchRoutine(Mesh)", [] { return IsRendererBatchRoutineInstalled(BatchRendererKind::Mesh); }, SeamState::Installed, nullptr},
    // The mesh filter (Runtime/Renderers/MeshFilter.h).
    {"SetMeshParticleEmitterMeshFunction", [] { return IsMeshParticleEmitterMeshFunctionInstalled(); }, SeamState::Installed, nullptr},
    {"SetRendererBatchRoutine(Sprite)", [] { return IsRendererBatchRoutineInstalled(BatchRendererKind::Sprite); }, SeamState::Installed, nullptr},
    {"SetRendererBatchRoutine(Particle)", [] { return IsRendererBatchRoutineInstalled(BatchRendererKind::Particle); }, SeamState::Installed, nullptr},
    {"SetWWWStreamingReaderFactory", [] { return GetWWWStreamingReaderFactory().create != nullptr; }, SeamState::Installed, nullptr},
    // The animation module (Modules/Animation): legacy states that play a clip hear of its changes.
    {"AnimationClip::SetClipChangedHandler", [] { return AnimationClip::GetClipChangedHandler() != nullptr; }, SeamState::Installed, nullptr},
    {"SetAnimationStateNetworkProvider", [] { return GetAnimationStateNetworkProvider() != nullptr; }, SeamState::Installed, nullptr},
    // The mouse messages' 2D channel (ScriptingAPI/Input/SendMouseEvents.h), filled by the 2D
    // physics module's scripting step.
    {"SetMouseRayQuery2D", [] { return KestoEngine::IsMouseRayQuery2DInstalled(); }, SeamState::Installed, nullptr},
};
} // namespace

std::span<const EngineSeam> GetEngineSeams()
{
    return kEngineSeams;
}
