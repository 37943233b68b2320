#pragma once

#include "Game/Shell/PopUpChild.h"
#include "Game/Shell/PopUpManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <string>

// The world's popup catalogue on the scene's "ManagerTag" object: each popup is made from its
// prefab, named by its identifier, dressed with its texts and parented under "UI Root"; the
// answers its PopUpChild reports go on to the world controller. One popup of each kind is up at a
// time: the field holding the open one is the guard.
namespace Game
{
struct WorldManager;

struct WorldPopUpManager : PopUpManager
{
    LINTRA_OBJECT(WorldPopUpManager, PopUpManager)

    static constexpr int32_t kAlertCount = 4;
    static constexpr int32_t kAwardCount = 5;
    static constexpr int32_t kTutorialCount = 5;
    // The z-orders that keep the kinds in front of one another when several are up.
    static constexpr int32_t kAlertZOrder = 100;
    static constexpr int32_t kSureZOrder = 10;
    static constexpr int32_t kResetZOrder = 9;
    static constexpr int32_t kBlackOutZOrder = 11;
    // How long "noPotionsLeftPopUp" stays before it slides out by itself.
    static constexpr float kNoPotionsShownSeconds = 6.0f;
    // The upgrade alert follows the three-in-a-row alert this long after it ended.
    static constexpr float kUpgradeAlertDelay = 1.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)
    // The delayed popup.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, WaitToshow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timetowait)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, nameofpopuptoshow)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AlertPopupPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AlertPopupPrefabMatchThree)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AlertPopUp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, AlertTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, AlertText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AwardPopupPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AwardPopUp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, PotionAwardTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, PotionAwardText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, TutorialTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, TutorialText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, TutorialPopUps)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, MainTutorialPopUP)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, PopUpChild*, MainTutorialPopUPscript)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameResetPopUP)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameResetPopUPprefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameResetPopUPSure)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameResetPopUPSureprefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, BlackOutPopUP)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, BlackOutPopUPprefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, RestartAwardPopUP)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, RestartAwardPopUPprefab)

    void ctor();
    void Start();
    void Update();

    bool openPopUp(lintra::String* id) override;
    void closePopUpWithID(lintra::String* id) override;
    void popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill) override;
    void popUpEnded(lintra::String* name) override;
    void popUpCustomTrigger(lintra::String* name) override;

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, openPopUp_ReversiPotion, int32_t d, lintra::String* name,
                          lintra::String* type)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, openPopUpAlert, int32_t n, lintra::String* name,
                          KestoEngine::GameObject* gop)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, openPopUpTutorial, int32_t n, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, openEndofGamePopUp, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, blackoutPopUp, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, restartawardpopUp, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setRootAndScale, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setRoot, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTextOfObject, lintra::String* name, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ToggelObjectVisability, lintra::String* name, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ToggeldfSpriteVisability, lintra::String* name, bool b)

private:
    // A popup of `prefab` named `id`; null, with one error naming the field, when the scene
    // lacks the prefab.
    KestoEngine::GameObject* MakePopUp(KestoEngine::GameObject* prefab, const std::string& id, const char* field);
    void SetText(const std::string& path, lintra::String* text);
    void ShowPanel(const std::string& path, bool shown);
    void ShowSprite(const std::string& path, bool shown);
    void SetPanelZOrder(KestoEngine::GameObject* popup, int32_t order);
};
} // namespace Game
