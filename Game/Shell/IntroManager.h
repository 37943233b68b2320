#pragma once

#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The cut scene's fixed intro: five lines of the story's beginning, one picture panel a step,
// laid out as the story screen is; the step after the last panel goes to the world map.
namespace Game
{
struct IntroManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(IntroManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t kLineCount = 5;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfPanel*>*, panels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenWidth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfGUIManager*, GUIManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, story)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, storyBG)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, gradient)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, storyText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, nextButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, storyTextArray)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, step)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, nextPanel)

    lintra::String* Line(int32_t index);
};
} // namespace Game
