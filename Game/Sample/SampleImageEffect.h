#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
struct Material;
struct RenderTexture;
} // namespace KestoEngine

// The sample camera's image effect: it draws the camera's image through a warm tint onto the
// destination. The scene keeps it disabled; the input script's E key switches it.
namespace Sample
{
inline constexpr const char* kSampleImageEffectShaderText =
    "Shader \"Sample/Warm Tint\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
    "SubShader { Pass { Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off } "
    "SetTexture [_MainTex] { constantColor (1, 0.8, 0.6, 1) combine texture * constant } } } }";

struct ImageEffect : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ImageEffect, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Material*, tint)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnRenderImage, KestoEngine::RenderTexture* source,
                          KestoEngine::RenderTexture* destination)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleImageEffect();
} // namespace Sample
