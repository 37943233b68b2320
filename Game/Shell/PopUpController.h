#pragma once

#include "Game/Shell/AchievementsManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The achievement popup's own script: it takes the title, icon and index of the achievement the
// manager is showing, stays as wide as the GUI's screen (in the analysis scenes, an eighth of
// the slide panel's height) and shares the achievement on the social network.
namespace Game
{
struct PopUpController : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PopUpController, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementsGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, AchievementsManager*, am)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, MainText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, MainIcon)
    // The last text handed to setText or setImage.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, StoredText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, CurrentID)

    static constexpr float kAnalysisHeightShare = 0.125f;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setText, lintra::String* s)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setImage, lintra::String* s)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResizeAnalysisAchievement, dfPanel* achievementPanel,
                          dfPanel* containerPanel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, kill)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shouldShareShow)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shareToFaceBook)

private:
    // The object at the popup's name followed by `suffix`, or an error naming what is missing.
    KestoEngine::GameObject* Child(const char* suffix, const char* operation);
};
} // namespace Game
