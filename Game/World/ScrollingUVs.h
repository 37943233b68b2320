#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Vector2.h"


// Moves a texture across its renderer's material at a steady rate (the world's water). The offset
// only grows: the texture repeats, so it needs no wrapping.
namespace Game
{
struct ScrollingUVs : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ScrollingUVs, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, materialIndex)
    // Texture widths a second.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, uvAnimationRate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, textureName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, uvOffset)
    // The renderer's material at `materialIndex`, looked up once: the renderer's list of materials
    // is a new array at every reading.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Renderer*, scrolled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Material*, material)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, lookedUp)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LateUpdate)
};
} // namespace Game
