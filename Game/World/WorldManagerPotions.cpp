// The potions on the world map: counts in thirds of a potion (3 thirds make one, 15 is the cap of
// a kind), the HUD's numbers, bottles and refill buttons, and every gain and loss the map makes.
#include "Game/Shell/GameLog.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <set>

namespace Game
{
namespace
{
constexpr int32_t kPotionCap = 15;
constexpr float kInactiveOpacity = 0.33f;
const std::string kPotionsPath = "UI Root/HUD/Potions/";
// The refill countdown under the lives potion, found by this name so that one runs at a time.
constexpr char kRefillTimerName[] = "PotionTimer";
// A missing HUD object is an error of the scene data: named once in a run, not every update.
std::set<std::string> g_ReportedHudPaths;

std::string PotionPath(int32_t potion)
{
    return kPotionsPath + "Potion " + std::to_string(potion);
}

void Show(KestoEngine::GameObject* object, bool shown)
{
    if (object == nullptr)
        return;
    if (dfControl* control = object->GetComponent<dfControl>())
        control->set_IsVisible(shown);
    else
        object->SetActive(shown);
}

int32_t ThirdsPerPotion()
{
    const GameManager* game = GameManager::instance;
    return game != nullptr && game->Number_of_Droplets_That_Make_up_a_SpecialPotion > 0
               ? game->Number_of_Droplets_That_Make_up_a_SpecialPotion
               : 3;
}

void SetCount(dfLabel* label, int32_t count, const char* infinite)
{
    if (label != nullptr)
        label->set_Text(GameText(count < 0 ? std::string(infinite) : std::to_string(count)));
}
} // namespace

IntArray WorldManager::converdropletsIntoPotionNumber(int32_t n)
{
    IntArray result = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 2);
    if (n < 1)
        return result;
    const int32_t perPotion = ThirdsPerPotion();
    const int32_t whole = n / perPotion;
    const float fraction = (static_cast<float>(n) / static_cast<float>(perPotion) - static_cast<float>(whole)) * 10.0f /
                           static_cast<float>(perPotion);
    result->At(0) = whole;
    result->At(1) = static_cast<int32_t>(std::floor(fraction));
    return result;
}

int32_t WorldManager::getPotionBottleState(int32_t ID)
{
    return converdropletsIntoPotionNumber(gameManager->potions->At(ID))->At(1);
}

KestoEngine::GameObject* WorldManager::HudObject(const std::string& path)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(path));
    if (object == nullptr && g_ReportedHudPaths.insert(path).second)
        GameError("[World] The HUD object \"" + path + "\" is missing");
    return object;
}

void WorldManager::UpdatePotionLabels()
{
    if (gameManager == nullptr)
        return;
    const bool refill = gameManager->potions->At(0) < kPotionCap;
    Show(HudObject(PotionPath(0) + "/PotionButton"), refill);
    Show(HudObject(kPotionsPath + "PotionButtonBack 0"), refill);
    UpdateSpecialPotionLabels();
    StartRefillTimerIfNeeded();
}

void WorldManager::StartRefillTimerIfNeeded()
{
    if (PotionTimerPrefab == nullptr || gameManager->potions->At(0) >= ThirdsPerPotion())
        return;
    KestoEngine::GameObject* potion = HudObject(PotionPath(0));
    if (potion == nullptr || KestoEngine::GameObject::Find(GameText(PotionPath(0) + "/" + kRefillTimerName)) != nullptr)
        return;
    auto* made = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(PotionTimerPrefab));
    if (made == nullptr)
        return;
    made->set_name(GameText(kRefillTimerName));
    made->get_transform()->SetParent(potion->get_transform(), false);
}

void WorldManager::UpdateSpecialPotionLabels()
{
    IntArray lives = converdropletsIntoPotionNumber(gameManager->potions->At(0));
    updatePotionLevel(-1, lives->At(0), lives->At(1));
    if (potionLabels != nullptr && potionLabels->Length() > 0)
        SetCount(potionLabels->At(0), lives->At(0) + (potionShouldUpdateID == 0 ? potionShouldUpdate : 0), "\u221e");
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        IntArray special = converdropletsIntoPotionNumber(gameManager->potions->At(kind + 1));
        gameManager->reversiSpecialPotions->At(kind) = special->At(0);
        updatePotionLevel(kind, special->At(0), special->At(1));
        if (SpecialpotionLabels != nullptr && kind < SpecialpotionLabels->Length() && SpecialpotionLabels->At(kind) != nullptr)
        {
            SetCount(SpecialpotionLabels->At(kind), special->At(0), "inf");
            SpecialpotionLabels->At(kind)->set_Opacity(1.0f);
        }
    }
    UpdateSpecialPotionsActive();
}

void WorldManager::updatePotionLevel(int32_t ID, int32_t number, int32_t level)
{
    const std::string bottle = PotionPath(ID + 1) + "/lable";
    // At most one sprite shows: the empty bottle, a third, two thirds, or the full potion.
    const int32_t shown = number == 0 && level == 0 ? 0 : level == 1 ? 1 : level == 2 ? 2 : level == 0 ? 3 : -1;
    for (int32_t sprite = 0; sprite < 4; ++sprite)
        Show(HudObject(bottle + std::to_string(sprite)), sprite == shown);
}

void WorldManager::UpdateSpecialPotionsActive()
{
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        const bool active = gameManager->reversiSpecialPotionsActivated->At(kind) == 1;
        if (potionButtons != nullptr && kind + 1 < potionButtons->Length() && potionButtons->At(kind + 1) != nullptr)
            potionButtons->At(kind + 1)->set_Opacity(active ? 1.0f : kInactiveOpacity);
        togglePotionButtons(kind + 1, active);
    }
}

void WorldManager::togglePotionButtons(int32_t i, bool b)
{
    const bool shown =
        b && KestoEngine::Application::get_internetReachability() != KestoEngine::NetworkReachability::NotReachable;
    Show(HudObject(PotionPath(i) + "/PotionButton"), shown);
    Show(HudObject(kPotionsPath + "PotionButtonBack " + std::to_string(i)), shown);
}

void WorldManager::decreasePotions()
{
    if (potionanimator != nullptr)
        potionanimator->jumpPotion(0);
    int32_t& lives = gameManager->potions->At(0);
    lives = std::max(lives, 0);
    potionShouldUpdate = -1;
    potionShouldUpdateID = 0;
    UpdatePotionLabels();
}

void WorldManager::decreasePotionsWithShake()
{
    if (potionanimator != nullptr)
        potionanimator->shakePotion(0);
    int32_t& lives = gameManager->potions->At(0);
    lives = std::max(lives - gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion, 0);
    UpdatePotionLabels();
}

void WorldManager::noPotionsLeftAnimation()
{
    if (potionanimator != nullptr)
        potionanimator->shakePotion(0);
    if (gameManager->noPotionsLeftPopUpCount <= 1)
        openPopUpWithID(GameText("noPotionsLeftPopUp"));
    ++gameManager->noPotionsLeftPopUpCount;
}

bool WorldManager::GainThirds(int32_t kind, int32_t thirds)
{
    int32_t& count = gameManager->potions->At(kind);
    count += thirds;
    if (kind == 0)
        increasePotionsParticle();
    if (count > kPotionCap)
    {
        count = kPotionCap;
        UpdatePotionLabels();
        Word(6, true);
        return false;
    }
    if (kind > 0)
        gameManager->reversiSpecialPotions->At(kind - 1) = count / ThirdsPerPotion();
    UpdatePotionLabels();
    Word(4, true);
    return true;
}

bool WorldManager::updatePotionToNextLevel(int32_t ID)
{
    return GainThirds(ID, ThirdsPerPotion());
}

bool WorldManager::updatePotion(int32_t ID)
{
    return GainThirds(ID, 1);
}

void WorldManager::increasePotions(int32_t, int32_t num)
{
    GameLog("INCREASE POTIONS");
    if (potionanimator != nullptr)
    {
        potionanimator->jumpPotion(0);
        potionanimator->jumpPotion(0);
    }
    int32_t& lives = gameManager->potions->At(0);
    lives = std::min(lives + ThirdsPerPotion() * num, kPotionCap);
    UpdatePotionLabels();
    increasePotionsParticle();
    Word(4, false);
}

void WorldManager::increasePotionsParticle()
{
    if (potionIncreaseParicle == nullptr || camera == nullptr || potionButtons == nullptr || potionButtons->Length() == 0 ||
        potionButtons->At(0) == nullptr)
        return;
    auto* made = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(potionIncreaseParicle));
    if (made == nullptr)
        return;
    const KestoEngine::Vector3 button = potionButtons->At(0)->get_transform()->get_position();
    const float width = static_cast<float>(KestoEngine::Screen::get_width());
    const float height = static_cast<float>(KestoEngine::Screen::get_height());
    const KestoEngine::Vector3 point((button.x + 0.62f) * width, height * (button.y + 1.0f) * 0.5f, 100.0f);
    made->get_transform()->set_position(camera->ScreenToWorldPoint(point));
    made->get_transform()->set_parent(camera->get_transform());
}

void WorldManager::upgradePotionsAnimation()
{
    if (potionanimator != nullptr)
        potionanimator->jumpPotion(0);
}

void WorldManager::animateBottomPotions()
{
    if (PotionButtonGraphic == nullptr)
        return;
    PotionButtonGraphic->Hide();
    for (int32_t kind = 0; kind < MAX_POTIONNUMBER; ++kind)
    {
        if (potionanimator != nullptr)
            potionanimator->jumpPotionLoop(kind);
        PotionButtonGraphic->set_Text(PotionButtonGraphicText);
        PotionButtonGraphic->Show();
        const float x = potionButtons != nullptr && kind < potionButtons->Length() && potionButtons->At(kind) != nullptr
                            ? potionButtons->At(kind)->get_Position().x
                            : 0.0f;
        PotionButtonGraphic->set_Position(KestoEngine::Vector3(x, -155.0f, 0.0f));
    }
}
} // namespace Game
