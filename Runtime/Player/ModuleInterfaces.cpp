#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"

#include <cmath>

namespace
{
IAudio* g_Audio = nullptr;
IPhysics* g_Physics = nullptr;
IRaycast* g_Raycast = nullptr;
ITerrainManager* g_TerrainManager = nullptr;
IAnimation* g_Animation = nullptr;
IAnimationStateNetworkProvider* g_AnimationStateNetworkProvider = nullptr;
IPhysics2D* g_Physics2D = nullptr;
} // namespace

IAudio* GetIAudio()
{
    return g_Audio;
}

void SetIAudio(IAudio* audio)
{
    g_Audio = audio;
}

namespace
{
void PauseVideoTexturesAtLevelChange()
{
    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
}
} // namespace

void InstallIAudioLoopHooks()
{
    // Once, however often the module is installed.
    CallbackArray& levelWillChange = GetLevelLoadingHooks().levelWillChange;
    levelWillChange.Unregister(&PauseVideoTexturesAtLevelChange);
    levelWillChange.Register(&PauseVideoTexturesAtLevelChange);
    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.audioFixedUpdate = [] {
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
    };
    loop.audioUpdate = [] {
        if (IAudio* audio = GetIAudio())
            audio->Update();
    };
    loop.videoTextureUpdate = [] {
        if (IAudio* audio = GetIAudio())
            audio->UpdateVideoTextures();
    };
    loop.audioSetPaused = [](bool paused) {
        if (IAudio* audio = GetIAudio())
            audio->SetPause(paused);
    };
}

IPhysics* GetIPhysics()
{
    return g_Physics;
}

void SetIPhysics(IPhysics* physics)
{
    g_Physics = physics;
}

IRaycast* GetIRaycast()
{
    return g_Raycast;
}

void SetIRaycast(IRaycast* raycast)
{
    g_Raycast = raycast;
}

ITerrainManager* GetITerrainManager()
{
    return g_TerrainManager;
}

void SetITerrainManager(ITerrainManager* terrainManager)
{
    g_TerrainManager = terrainManager;
}

IAnimation* GetIAnimation()
{
    return g_Animation;
}

void SetIAnimation(IAnimation* animation)
{
    g_Animation = animation;
}

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider()
{
    return g_AnimationStateNetworkProvider;
}

void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider)
{
    g_AnimationStateNetworkProvider = provider;
}

IPhysics2D* GetIPhysics2D()
{
    return g_Physics2D;
}

void SetIPhysics2D(IPhysics2D* physics2D)
{
    g_Physics2D = physics2D;
}

int32_t QueryColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr ? settings->GetValidatedColorSpace() : -1;
}

bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, size_t boxCount)
{
    const Vector3f difference = segment.end - segment.start;
    const AABB bounds((segment.start + segment.end) * 0.5f,
                      Vector3f(std::fabs(difference.x), std::fabs(difference.y), std::fabs(difference.z)) * 0.5f);
    for (size_t i = 0; i < boxCount; ++i)
    {
        if (AABBOverlap(bounds, boxes[i]))
            return true;
    }
    return false;
}

MinMaxAABB ComputeSegmentsBounds(const RaycastSegment* segments, size_t count)
{
    MinMaxAABB bounds;
    for (size_t i = 0; i < count; ++i)
    {
        bounds.Encapsulate(segments[i].start);
        bounds.Encapsulate(segments[i].end);
    }
    return bounds;
}
