#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"

// A two-colour sky behind the world: on a camera, it makes a second camera one step deeper that
// sees only a screen-filling plane of vertex colours on its own layer, and lets its camera draw
// over it with the depth cleared only.
namespace Game
{
struct GradientBackground : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GradientBackground, KestoEngine::MonoBehaviour)

    // The plane spans a 60-degree camera's view one unit ahead.
    static constexpr float kPlaneHalfHeight = 0.577f;
    static constexpr float kPlaneHalfWidth = 100.0f;
    static constexpr const char* kShaderText =
        "Shader \"Vertex Color Only\"{Subshader{BindChannels{Bind \"vertex\", vertex Bind \"color\", color}Pass{}}}";

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color, topColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color, bottomColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, gradientLayer)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
};
} // namespace Game
