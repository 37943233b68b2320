#include "Game/World/RegisterWorld.h"

#include "Game/World/AspectRatio.h"
#include "Game/World/CameraDrag.h"
#include "Game/World/CameraManager.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/PinchZoom.h"
#include "Game/World/PotionTapped.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/RankManager.h"
#include "Game/World/TestForEndOfGame.h"
#include "Game/World/Tile.h"
#include "Game/World/UIWorldBlocker.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldPopUpManager.h"
#include "Game/World/WorldReversiLevelLoader.h"
#include "Game/World/popupWordsManager.h"
#include "Kits/Lintra/LintraKeepLinked.h"
#include "Kits/TweenKit/TweenProperty.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
namespace
{
// The material a colour tween drives: a material itself, a renderer's own, or the renderer's of a
// game object (a tile).
KestoEngine::Material* MaterialOf(lintra::Object* target, Kits::TweenAccess& access)
{
    access = Kits::TweenAccess::NoProperty;
    auto* engineObject = lintra::As<KestoEngine::Object>(target);
    if (engineObject == nullptr)
        return nullptr;
    if (!KestoEngine::Object::op_Implicit(engineObject))
    {
        access = Kits::TweenAccess::TargetGone;
        return nullptr;
    }
    if (auto* material = lintra::As<KestoEngine::Material>(target))
    {
        access = Kits::TweenAccess::Done;
        return material;
    }
    KestoEngine::Renderer* renderer = lintra::As<KestoEngine::Renderer>(target);
    if (auto* object = lintra::As<KestoEngine::GameObject>(target))
        renderer = object->get_renderer();
    KestoEngine::Material* material = renderer != nullptr ? renderer->get_material() : nullptr;
    if (material != nullptr)
        access = Kits::TweenAccess::Done;
    return material;
}

Kits::TweenAccess ReadColour(lintra::Object* target, Kits::TweenValue& value)
{
    Kits::TweenAccess access;
    if (KestoEngine::Material* material = MaterialOf(target, access))
    {
        const KestoEngine::Color colour = material->get_color();
        value.values[0] = colour.r;
        value.values[1] = colour.g;
        value.values[2] = colour.b;
        value.values[3] = colour.a;
    }
    return access;
}

Kits::TweenAccess WriteColour(lintra::Object* target, const Kits::TweenValue& value)
{
    Kits::TweenAccess access;
    if (KestoEngine::Material* material = MaterialOf(target, access))
        material->set_color(KestoEngine::Color(value.values[0], value.values[1], value.values[2], value.values[3]));
    return access;
}
} // namespace

void RegisterWorld()
{
    lintra::KeepLinked(&WorldManager::InitialiseTiles, &Tile::getRealCenter, &CameraManager::PanForTile,
                       &CameraDrag::ctor, &PinchZoom::ctor, &AspectRatio::BoxFor, &UIWorldBlocker::ctor,
                       &WorldPopUpManager::openPopUpWithID, &ComboAnimationManager::isUpgraded,
                       &PotionAnimator::setUpPotionAnimations);
    lintra::KeepLinked(&RankManager::Start, &popupWordsManager::Start);
    // The potion buttons' handler, the end panel's reopening and the level objective reader are
    // reached only from the scene's names.
    lintra::KeepLinked(&PotionTapped::tapped, &TestForEndOfGame::Update, &WorldReversiLevelLoader::LoadLevel);
    Kits::RegisterTweenProperty(Kits::TweenProperty{"_Color", 4, &ReadColour, &WriteColour});
}
} // namespace Game
