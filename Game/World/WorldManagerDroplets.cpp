// Droplets on the world map: the slides the player matched with the community, collected from the
// five reward slots at start, offered one at a time over the droplet button, flown into their
// bottles on a tap; surplus lives droplets go to the unlocked special kinds.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/DropletAwardController.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfControl.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Game
{
namespace
{
constexpr int32_t kRewardSlots = 5;
constexpr int32_t kDropletKinds = 4;
constexpr int32_t kPotionCap = 15;
constexpr const char* kWaitingName = "DropletReward";
constexpr const char* kFlyingName = "is_Animating";

void SetFace(dfControl* face, bool shown)
{
    if (face != nullptr)
        face->set_Opacity(shown ? 1.0f : 0.0f);
}

bool FaceShown(dfControl* face)
{
    return face != nullptr && face->get_Opacity() > 0.0f;
}

std::string WithoutBlanks(const std::string& text)
{
    std::string result;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            result += c;
    return result;
}

bool Activated(const GameManager* game, int32_t special)
{
    return game->reversiSpecialPotionsActivated->At(special - 1) == 1;
}
} // namespace

void WorldManager::CountRewards(int32_t slot, const std::string& rewards)
{
    // Slot 0 (a game on a tile) draws each droplet's kind: lives twice as likely as each unlocked
    // special kind.
    std::vector<int32_t> kinds = {0, 0};
    if (slot == 0)
    {
        for (int32_t special = 1; special <= 3; ++special)
            if (Activated(gameManager, special))
                kinds.push_back(special);
        std::string list;
        for (int32_t kind : kinds)
            list += std::to_string(kind) + " ";
        GameLog("====== droplet kinds " + list + "====== " + std::to_string(kinds.size()));
    }
    std::stringstream stream(rewards);
    std::string element;
    while (std::getline(stream, element, ','))
    {
        element = WithoutBlanks(element);
        const bool good = !element.empty() && element[0] == 'N';
        const bool bad = !element.empty() && element[0] == 'B';
        if (!good && !bad)
            continue;
        int32_t kind = slot >= 1 && slot <= 3 ? slot : 0;
        if (slot == 0)
            kind = kinds[static_cast<size_t>(KestoEngine::Random::Range(0, static_cast<int32_t>(kinds.size())))];
        gameManager->droplets->At(kind) += good ? 1 : 0;
        gameManager->dropletsBad->At(kind) += bad ? 1 : 0;
    }
}

void WorldManager::findSlideSuccessesAndPopulateDroplets()
{
    CelManager* client = CelManager::instance;
    if (client == nullptr)
    {
        GameError("[World] There is no classification client: no droplets are collected");
        RefreshDroplets();
        return;
    }
    // The five hand-overs and the droplets they bring reach the save together: a program killed
    // before the one save below finds every reward still in its slot on the next start.
    for (int32_t slot = 0; slot < kRewardSlots; ++slot)
        CountRewards(slot, GameUtf8(client->TakeRewardForTile(slot)));
    gameManager->RemoveAllRecentSlidesWithRewardStatus(GameText("N"));
    gameManager->RemoveAllRecentSlidesWithRewardStatus(GameText("B"));
    gameManager->SavePrefs();
    RefreshDroplets();
}

void WorldManager::RefreshDroplets()
{
    if (hud == nullptr || !hud->get_IsVisible() || gameManager == nullptr)
        return;
    SetFace(DropletRewardOnline, false);
    SetFace(DropletRewardOffline, false);
    // One droplet waits on the button at a time.
    if (KestoEngine::GameObject::Find(GameText(kWaitingName)) != nullptr)
        return;
    SetFace(DropletRewardButton, gameManager->slidesAnalysed != 0);
    SetFace(DropletRewardOnline, true);
    const bool pending = gameManager->AreSlideRewardChecksPendingOnAnyTile();
    GameLog(std::string("gameManager.AreSlideRewardChecksPendingOnAnyTile() is returning ") + (pending ? "True" : "False"));
    if (!pending)
        SetFace(DropletRewardOnline, false);
    if (gameManager->potions->At(0) == kPotionCap)
        divideLivesExeciveDropletReserve();
    std::vector<int32_t> candidates;
    for (int32_t kind = 0; kind < kDropletKinds; ++kind)
        if (gameManager->droplets->At(kind) > 0 && gameManager->potions->At(kind) < kPotionCap)
            candidates.push_back(kind);
    isconnected = gameManager->isOnline;
    if (!isconnected)
    {
        SetFace(DropletRewardOnline, false);
        SetFace(DropletRewardOffline, true);
        return;
    }
    if (candidates.empty())
        return;
    ++gameManager->dropletsEarned;
    if (am != nullptr)
    {
        am->ActivateAchievement(GameText("Community Match!"));
        if (gameManager->dropletsEarned > 9)
            am->ActivateAchievement(GameText("Harmony"));
    }
    if (gameManager->reversiLevelsWon > 3)
        gameManager->ShouldShowPopUpWellAnalysedPopup = false;
    if (gameManager->ShouldShowPopUpWellAnalysedPopup)
        openPopUpWithID(GameText("AlertPopUp_WellAnalysed"));
    gameManager->ShouldShowPopUpWellAnalysedPopup = false;
    SetFace(DropletRewardButton, false);
    const int32_t kind =
        candidates[static_cast<size_t>(KestoEngine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    if (DropletRewardPrefab == nullptr)
    {
        GameError("[World] The droplet's prefab (DropletRewardPrefab) is missing");
        return;
    }
    auto* made = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(DropletRewardPrefab));
    made->set_name(GameText(kWaitingName));
    setRoot(made);
    if (DropletAwardController* droplet = made->GetComponent<DropletAwardController>())
        droplet->setPotiontype(kind);
}

void WorldManager::TapDroplets()
{
    GameLog("TapDroplets");
    if (gameManager == nullptr)
        return;
    KestoEngine::GameObject* waiting = KestoEngine::GameObject::Find(GameText(kWaitingName));
    DropletAwardController* droplet = waiting != nullptr ? waiting->GetComponent<DropletAwardController>() : nullptr;
    if (droplet != nullptr)
    {
        droplet->gotoPotion();
        const int32_t kind = droplet->getPotionType();
        if (kind >= 0 && kind < kDropletKinds)
        {
            int32_t& count = gameManager->droplets->At(kind);
            count = std::max(count - 1, 0);
        }
        if (kind == 0)
        {
            // The lives the droplets already in flight will bring.
            int32_t flying = 0;
            if (KestoEngine::GameObject::Find(GameText(kFlyingName)) != nullptr)
                for (KestoEngine::GameObject* object : DropletAwardController::Tagged())
                    if (DropletAwardController* other = object->GetComponent<DropletAwardController>())
                        flying += other->getPotionType() == 0 ? 1 : 0;
            if (gameManager->potions->At(0) + 3 * flying >= kPotionCap)
            {
                if (Activated(gameManager, 1))
                    divideLivesExeciveDropletReserve();
                else
                    gameManager->droplets->At(0) = 0;
            }
        }
    }
    if (FaceShown(DropletRewardOnline))
        openPopUpWithID(GameText("SlideComparisonExplanation"));
    if (FaceShown(DropletRewardOffline))
        openPopUpWithID(GameText("OfflineExplanation"));
    if (audioContoller != nullptr)
        audioContoller->PlayBubbleSelected();
    closePopUpWithID(GameText("TutorialPotionAwards"));
    RefreshDroplets();
}

void WorldManager::divideLivesExeciveDropletReserve()
{
    int32_t& lives = gameManager->droplets->At(0);
    if (lives >= 1 && lives <= 3)
    {
        // Only special kinds 1 and 2 are drawn here.
        for (int32_t draw = 0; draw < 30 && lives >= 1; ++draw)
        {
            const int32_t special = KestoEngine::Random::Range(0, 2) + 1;
            if (!Activated(gameManager, special))
                continue;
            --lives;
            ++gameManager->droplets->At(special);
        }
        return;
    }
    for (int32_t pass = 0; pass < 50 && lives >= 4; ++pass)
    {
        int32_t given = 0;
        for (int32_t special = 1; special <= 3; ++special)
            if (Activated(gameManager, special))
            {
                ++gameManager->droplets->At(special);
                ++given;
            }
        lives -= given;
    }
}

void WorldManager::CreditFlyingLivesDroplets()
{
    for (KestoEngine::GameObject* object : DropletAwardController::Tagged())
    {
        if (GameUtf8(object->get_name()) != kFlyingName)
            continue;
        DropletAwardController* droplet = object->GetComponent<DropletAwardController>();
        if (droplet == nullptr || droplet->getPotionType() != 0 || droplet->credited)
            continue;
        int32_t& lives = gameManager->potions->At(0);
        lives = std::min(lives + 3, 3 * MAX_NUMBER_OF_POTIONS);
        droplet->credited = true;
    }
    UpdatePotionLabels();
}
} // namespace Game
