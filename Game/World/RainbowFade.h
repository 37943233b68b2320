#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Color.h"


// Fades the end of the world's rainbow in through its tint once its renderer is switched on: 150
// frames with the defaults, to a translucent 0.6.
namespace Game
{
struct RainbowFade : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RainbowFade, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, GOmaterial)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color, StartColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fadeFactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, TimeToFadeIn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, FadeInTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, targetAlpha)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Renderer*, faded)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, tintID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, framesFaded)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MaxAlhpa)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, GetTime)
};
} // namespace Game
