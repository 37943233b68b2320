#include "Game/World/PotionTimer.h"

#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game
{
// clang-format off
LINTRA_CLASS(PotionTimer, "Assembly-CSharp.dll", "", "PotionTimer", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void PotionTimer::ctor()
{
    MonoBehaviour::ctor();
    timeBetweenSeconds = 0.5f;
    doOnce = true;
}

void PotionTimer::Update()
{
    if (removed)
        return;
    if (doOnce)
    {
        doOnce = false;
        setup();
        if (removed)
            return;
    }
    updateLable();
}

bool PotionTimer::EndedByAPotion()
{
    if (gameManager == nullptr || gameManager->potions->At(0) < gameManager->Number_of_Droplets_That_Make_up_a_SpecialPotion)
        return false;
    gameManager->PotionTimer = -1.0f;
    removed = true;
    KestoEngine::Object::Destroy(get_gameObject());
    return true;
}

void PotionTimer::setup()
{
    gameManager = GameManager::instance;
    KestoEngine::GameObject* world = KestoEngine::GameObject::Find(GameText("World Manager"));
    worldManager = world != nullptr ? world->GetComponent<WorldManager>() : nullptr;
    if (gameManager == nullptr)
        return;
    next_time = KestoEngine::Time::get_time() + timeBetweenSeconds;
    if (EndedByAPotion())
        return;
    if (gameManager->PotionTimer != -1.0f)
    {
        // A countdown saved by an earlier visit or run: shown at once, its wall-clock time counted.
        next_time -= 10000.0f;
        return;
    }
    gameManager->PotionTimer = kCountdownSeconds;
    gameManager->PotionTimerPreviousDateTime = GameUtcNow();
    GameLog("[World] the lives potion refills in 120 s");
}

void PotionTimer::updateLable()
{
    if (gameManager == nullptr || EndedByAPotion())
        return;
    if (KestoEngine::Time::get_time() < next_time)
        return;
    const System::DateTime now = GameUtcNow();
    const double elapsed = (now - gameManager->PotionTimerPreviousDateTime).get_TotalSeconds();
    gameManager->PotionTimerPreviousDateTime = now;
    next_time = KestoEngine::Time::get_time() + timeBetweenSeconds;
    gameManager->PotionTimer -= static_cast<float>(elapsed);
    if (gameManager->PotionTimer <= -1.0f)
    {
        gameManager->PotionTimer = -1.0f;
        GameLog("[World] the lives potion refilled");
        if (worldManager != nullptr)
            worldManager->updatePotionToNextLevel(0);
        removed = true;
        KestoEngine::Object::Destroy(get_gameObject());
        ShowTime(0, 0);
        return;
    }
    const float left = std::max(gameManager->PotionTimer, 0.0f);
    timeStringmins = static_cast<int32_t>(std::floor(left / 60.0f));
    timeStringseconds = static_cast<int32_t>(std::floor(left - 60.0f * static_cast<float>(timeStringmins)));
    ShowTime(timeStringmins, timeStringseconds);
}

void PotionTimer::ShowTime(int32_t minutes, int32_t seconds)
{
    if (dflTimer == nullptr)
        return;
    // "{0:0}:{1:00}" of two whole numbers at or above zero; the label is given a new text only
    // when the second changes, so that the half-second steps between make no garbage.
    char text[24];
    std::snprintf(text, sizeof(text), "%d:%02d", minutes, seconds);
    if (GameUtf8(dflTimer->get_Text()) != text)
        dflTimer->set_Text(GameText(text));
}
} // namespace Game
