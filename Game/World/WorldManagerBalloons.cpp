// Balloons over the world's tiles: made from the saved counts 2.4 s after the world starts and
// again after each pop; a good balloon gives a special potion, a black one costs a lives potion.
#include "Game/Shell/GameLog.h"
#include "Game/World/Balloon.h"
#include "Game/World/WorldManager.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Collider.h"

#include <algorithm>

namespace Game
{
namespace
{
constexpr float kBalloonLife = 2.4f;
constexpr float kLookAgainAfterGood = 0.8f;
constexpr float kLookAgainAfterBlack = 1.2f;
constexpr float kBalloonScale = 2.0f;
// From the centre of the tile's collider, in world units: over the corner nearest the camera.
const KestoEngine::Vector3 kBalloonOffset(-12.0f, -12.0f, 12.0f);
// The box round the ball and the string, in the balloon's units.
constexpr float kBalloonBoxHeight = 12.0f;

std::string BalloonName(bool good, int32_t id)
{
    return std::string(good ? "good_balloon_" : "bad_balloon_") + std::to_string(id) + "_number";
}

KestoEngine::GameObject* FindObject(const std::string& path)
{
    return KestoEngine::GameObject::Find(GameText(path));
}

std::string TileName(int32_t id)
{
    return "pfbTile" + std::to_string(id);
}

KestoEngine::GameObject* ChildNamed(KestoEngine::GameObject* parent, const char* name)
{
    KestoEngine::Transform* transform = parent->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        KestoEngine::GameObject* child = transform->GetChild(i)->get_gameObject();
        if (GameUtf8(child->get_name()) == name)
            return child;
    }
    return nullptr;
}

// The balloon as a child of its tile, at twice its own size and at the tile's near corner
// whatever the tile object's scale (our tiles are scaled boxes), on the tile's layer with a tall
// box round its ball and string, so that the tap ray hits it.
void PlaceOverTile(KestoEngine::GameObject* balloon, KestoEngine::GameObject* tile)
{
    KestoEngine::Transform* transform = balloon->get_transform();
    KestoEngine::Transform* parent = tile->get_transform();
    transform->set_parent(parent);
    const KestoEngine::Vector3 scale = parent->get_localScale();
    const auto per = [](float size, float of) { return of != 0.0f ? size / of : size; };
    transform->set_localScale(KestoEngine::Vector3(per(kBalloonScale, scale.x), per(kBalloonScale, scale.y), per(kBalloonScale, scale.z)));
    KestoEngine::BoxCollider* box = balloon->GetComponent<KestoEngine::BoxCollider>();
    if (box == nullptr)
        box = balloon->AddComponent<KestoEngine::BoxCollider>();
    box->set_size(KestoEngine::Vector3(4.0f, 42.7f, 4.0f));
    box->set_center(KestoEngine::Vector3(0.0f, kBalloonBoxHeight, 0.0f));
    Tile* component = tile->GetComponent<Tile>();
    const KestoEngine::Vector3 centre = component != nullptr ? component->getRealCenter() : parent->get_position();
    transform->set_position(centre + kBalloonOffset);
    balloon->set_layer(tile->get_layer());
}

// Takes the balloon out of the tap ray's reach, plays its going and renames it, so that the
// next look for the tile's balloons no longer finds it.
void SendOff(KestoEngine::GameObject* balloon, const char* animation)
{
    if (KestoEngine::Collider* collider = balloon->GetComponent<KestoEngine::Collider>())
        KestoEngine::Object::Destroy(collider);
    if (Balloon* component = balloon->GetComponent<Balloon>())
        component->killWithDelayAndAnimation(kBalloonLife, GameText(animation));
    else
        KestoEngine::Object::Destroy(balloon, kBalloonLife);
    GameLog(std::string("[World] balloon ") + GameUtf8(balloon->get_name()) + " plays \"" + animation + "\"");
    balloon->set_name(GameText("animating now"));
}
} // namespace

void WorldManager::checkandGenerateSingleBalloonsinWorld()
{
    if (gameManager == nullptr)
        return;
    if (!updatedBalloons)
    {
        if (updatedBalloonsTimerSet)
        {
            updatedBalloonsTimer -= KestoEngine::Time::get_deltaTime();
            if (updatedBalloonsTimer < 0.0f)
            {
                updatedBalloons = true;
                updatedBalloonsTimerSet = false;
            }
        }
        return;
    }
    updatedBalloons = false;
    for (int32_t x = 0; x < kGridSize; ++x)
    {
        for (int32_t y = 0; y < kGridSize; ++y)
        {
            const int32_t id = x + kGridSize * y;
            const int32_t good = GameManager::Cell(gameManager->balloons, x, y);
            const int32_t bad = GameManager::Cell(gameManager->balloonsBad, x, y);
            if (good < 1 && bad < 1)
                continue;
            KestoEngine::GameObject* tile = FindObject(TileName(id));
            if (tile == nullptr || FindObject(BalloonName(true, id)) != nullptr || FindObject(BalloonName(false, id)) != nullptr)
                continue;
            const bool black = good < bad;
            KestoEngine::GameObject* prefab = black ? badBalloonPrefab : balloonPrefab;
            if (!black && good < 1)
                continue;
            if (prefab == nullptr)
            {
                GameError(std::string("[World] The balloon's prefab (") + (black ? "badBalloonPrefab" : "balloonPrefab") +
                          ") is missing");
                continue;
            }
            auto* balloon = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
            balloon->set_name(GameText(BalloonName(!black, id)));
            PlaceOverTile(balloon, tile);
        }
    }
}

void WorldManager::SetLookAgainForBalloonsTimer(float delay)
{
    updatedBalloonsTimer = delay;
    updatedBalloonsTimerSet = true;
}

bool WorldManager::areThereNoMoreBalloonsLeftOnThisTile(int32_t col, int32_t row)
{
    return GameManager::Cell(gameManager->balloonsBad, col, row) <= 0 && GameManager::Cell(gameManager->balloons, col, row) < 1;
}

bool WorldManager::popBalloon(int32_t col, int32_t row)
{
    int32_t& good = GameManager::Cell(gameManager->balloons, col, row);
    int32_t& bad = GameManager::Cell(gameManager->balloonsBad, col, row);
    if (good < 1 && bad < 1)
        return true;
    const int32_t id = col + kGridSize * row;
    KestoEngine::GameObject* tile = FindObject(TileName(id));
    KestoEngine::GameObject* goodBalloon = FindObject(BalloonName(true, id));
    KestoEngine::GameObject* badBalloon = FindObject(BalloonName(false, id));
    if (tile == nullptr || (goodBalloon == nullptr && badBalloon == nullptr))
        return areThereNoMoreBalloonsLeftOnThisTile(col, row);
    if (audioContoller != nullptr && balloonPopSound != nullptr)
        audioContoller->PlayEffect(balloonPopSound, "balloonPopSound");
    if (goodBalloon != nullptr)
    {
        SendOff(goodBalloon, "flyaway");
        good = std::max(good - 1, 0);
        const int32_t special = KestoEngine::Random::Range(0, 3);
        if (gameManager->ShouldShowPopUpForBalloonAward)
        {
            openPopUpWithID(GameText("balloontapped_" + std::to_string(special + 1)));
            gameManager->ShouldShowPopUpForBalloonAward = false;
        }
        int32_t& potions = gameManager->potions->At(special + 1);
        potions += gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion;
        gameManager->reversiSpecialPotions->At(special) = potions / gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion;
        GameLog("[World] balloon gift: special potion " + std::to_string(special + 1) + " at " + std::to_string(potions));
        Tile* component = tile->GetComponent<Tile>();
        const KestoEngine::Vector3 centre =
            component != nullptr ? component->getRealCenter() : tile->get_transform()->get_position();
        showAdditionalReversiSprite(special, centre + KestoEngine::Vector3(-20.0f, 10.0f, 20.0f));
        UpdatePotionLabels();
        SetLookAgainForBalloonsTimer(kLookAgainAfterGood);
        return false;
    }
    KestoEngine::GameObject* lightning = ChildNamed(badBalloon, "BlackBalloon_LightningFX");
    KestoEngine::GameObject* sub = lightning != nullptr ? ChildNamed(lightning, "SubEmitter_Lightning") : nullptr;
    SendOff(badBalloon, "burst");
    bad = std::max(bad - 1, 0);
    if (gameManager->ShouldShowPopUpForBadBalloonAward)
    {
        // The price is taken when the popup is closed.
        openPopUpWithID(GameText("AlertPopUp_blackBalloon"));
        gameManager->ShouldShowPopUpForBadBalloonAward = false;
    }
    else
    {
        decreasePotionsWithShake();
    }
    for (KestoEngine::GameObject* effect : {lightning, sub})
        if (effect != nullptr)
            if (KestoEngine::ParticleSystem* system = effect->GetComponent<KestoEngine::ParticleSystem>())
                system->Play();
    SetLookAgainForBalloonsTimer(kLookAgainAfterBlack);
    return false;
}

void WorldManager::showAdditionalReversiSprite(int32_t id, KestoEngine::Vector3 pos)
{
    if (ReversiSpritePrefab == nullptr)
    {
        GameLog("[World] No potion sprite prefab (ReversiSpritePrefab): the balloon's gift shows on the HUD only");
        return;
    }
    auto* sprite = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(ReversiSpritePrefab));
    sprite->get_transform()->set_position(pos);
    // The sprite's own controller shows potion `id`'s picture.
    sprite->SendMessage(GameText("changeSprite"), lintra::BoxValue(id), KestoEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game
