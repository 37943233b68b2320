#pragma once

#include "Game/Shell/GameManager.h"
#include "Game/Shell/TextGrid.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <array>
#include <cstdint>

// The story scene's controller on "IntroManager": it works out which of the nine chapters the
// player's progress has reached, shows it page by page under "UI Root/Story" (the continue
// button is a popup answer, turned into nextPanel by StoryPopUpManager) and leaves for the world
// map after the last page, or at once when that chapter was shown before.
namespace Game
{
using GameObjectArray = lintra::ArrayOf<KestoEngine::GameObject*>*;
using PanelArray = lintra::ArrayOf<dfPanel*>*;

// The continue button's breathing: it grows by (20, 10) over a second, shrinks back in half a
// second, rests a frame and starts again. One Step a frame.
struct ContinuePulse
{
    KestoEngine::Vector2 start;
    KestoEngine::Vector2 inflated;
    int32_t phase = 0; // 0 growing, 1 shrinking, 2 the frame between two breaths
    float progress = 0.0f;

    explicit ContinuePulse(KestoEngine::Vector2 size);
    // The button's size for a frame that took deltaTime.
    KestoEngine::Vector2 Step(float deltaTime);
};

struct StoryManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StoryManager, KestoEngine::MonoBehaviour)

    static constexpr const char* kObjectName = "IntroManager";
    static constexpr int32_t kChapterCount = 9;
    // The pages of each chapter, from chapter 1.
    static constexpr std::array<int32_t, kChapterCount> kChapterLengths = {5, 3, 3, 2, 1, 2, 2, 2, 6};
    static constexpr int32_t kMostPages = 6;
    static constexpr float kPulseAfterSeconds = 2.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenWidth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfGUIManager*, GUIManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, story)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, storyBG)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, gradient)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, storyText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, nextButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, CoverPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story1Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story2Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story3Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story4Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story5Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story6Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story7Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story8Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, Story9Prefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, step)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, page)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, PanelArray, panels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<int32_t>*, chapterLengths)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentChapter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentChapterLength)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_pulseContinueButtonStarted)
    // [chapter - 1, page]
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextGrid*, chapterText)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    // False when the chapter could not be set up (logged).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, LoadChapter, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, nextPanel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HandleScreenOkayClick)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, isUpgraded, int32_t ID, int32_t Val, int32_t Targetcol,
                          int32_t Targetrow)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, allTilesAreTobeCompleted, int32_t val, int32_t Targetcol,
                          int32_t Targetrow)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, setRoot, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResizePanel, dfPanel* panelToResize, dfPanel* bgToResize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PositionButton)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResizeGradient)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, PulseContinueButton)

    // The chapter the game state's progress has reached (1 to 9).
    int32_t DueChapter();
    // The page objects of chapter 1 to 9.
    GameObjectArray ChapterPages(int32_t chapter);
    lintra::String* PageText(int32_t chapter, int32_t pageIndex);
    void BuildChapterText();
};

// The chapter of a count of Reversi levels won: 1 before the first win, then one a band of ten,
// with 50 to 69 one band and 8 from 70 on.
int32_t ChapterForWins(int32_t won);
} // namespace Game
