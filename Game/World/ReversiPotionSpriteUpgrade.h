#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Vector3.h"

// The special potion a popped balloon gives, floating up over its tile: it grows from nothing to
// its own size, faces the camera, rises fast for a second and is gone after two.
namespace Game
{
struct ReversiPotionSpriteUpgrade : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiPotionSpriteUpgrade, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, startPos)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, startScale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, upfactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Sprite*>*, Sprites)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, changeSprite, int32_t id)
};

// Shows sprite `id` of `sprites` on the object's sprite renderer; an id outside them shows none.
void ShowSpriteOf(KestoEngine::Component& owner, lintra::ArrayOf<KestoEngine::Sprite*>* sprites, int32_t id);
} // namespace Game
