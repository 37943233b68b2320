#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Color.h"


// Fades a landmark's finished model in once its renderer is switched on: the material takes the
// fade shader at start with its alpha at 0, and the alpha rises by a fixed step a frame until it
// reaches the material's own. The fade is counted in frames (200 with the defaults), whatever the
// frame time, so that a slow frame never skips it.
namespace Game
{
struct FadeInController : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FadeInController, KestoEngine::MonoBehaviour)

    // The step's share of a second: the fade lasts GetTime() / kFrameShare frames.
    static constexpr float kFrameShare = 0.02f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Shader*, shaderFade)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Shader*, shaderStatic)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, GOmaterial)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color, StartColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fadeFactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeToFadeIn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeToFadeInOverRide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, FadeInTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, targetAlpha)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ObjectHasAlpha)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameObjectToKill)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Renderer*, faded)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, framesFaded)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    // Ends the fade at the next frame.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MaxAlhpa)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, GetTime)
};

// The frames a fade of `seconds` takes at one step of `kFrameShare` a frame.
int32_t FadeFrames(float seconds);
} // namespace Game
