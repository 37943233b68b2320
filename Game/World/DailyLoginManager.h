#pragma once

#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Vector2.h"

// The daily-login overlay, loaded over the running scene on a new day: a screen that counts the
// days the player has come back in a row and, every second day in a row, a popup with the next
// hot air balloon. While it shows, the host scene's GUI is hidden and the world camera ignores
// gestures; its last OK gives them back and hands the gift-potion check to the game state.
namespace Game
{

struct DailyLoginManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DailyLoginManager, KestoEngine::MonoBehaviour)

    static constexpr const char* kHolderName = "DailyLoginHolder";
    static constexpr const char* kLoadedHolderName = "DailyLoginHolder_Loaded";
    static constexpr const char* kRewardResource = "Daily Rewards/daily_rewards";
    static constexpr const char* kPopupBalloonName = "BalloonyUniqueName";
    static constexpr const char* kWorldBalloonPath = "HotAirBalloonPath(Clone)";

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, showRewardPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, bodyText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, screenTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, screen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, rewardPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, rewardPopupText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, rewardPopupTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, bodyTextGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, screenGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, rewardPopupGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, balloons)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Material*>*, mats)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, UIRootinThisScene)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, UIRootinScene)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, startString)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, endString1)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, endString2)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, endString3)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, endString4)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, dayString)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, daysString)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetUpUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HandleScreenOkayClick)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, blockTouches, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateHotAirBalloonInWorldScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, loadBalloons)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, setBalloonRoot, KestoEngine::GameObject* go)

    // The day message for `daysInARow` days back when `needed` days in a row earn the next
    // reward: the thank-you once they are reached, else how many more days to come back.
    std::string DayMessage(int32_t daysInARow, int32_t needed) const;

private:
    void SetMessagePieces();
    KestoEngine::GameObject* Holder();
};
} // namespace Game
