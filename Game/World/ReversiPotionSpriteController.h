#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Sprite.h"

// A sprite renderer that shows one of the special potions, chosen by index.
namespace Game
{
struct ReversiPotionSpriteController : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiPotionSpriteController, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Sprite*>*, Potions)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, changeSprite, int32_t id)
};
} // namespace Game
