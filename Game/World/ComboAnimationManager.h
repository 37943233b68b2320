#pragma once

#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <array>
#include <string>

// The landmarks of the world map: each comes alive once its tile, or its group of neighbouring
// tiles, has reached the top colour. The first time a landmark completes it plays its opening and
// a short-lived helper switches it to its loop two seconds later, removing the level-6 model; later
// visits start in the loop. When every tile is finished the end of the world runs as a chain of
// steps through the one timer slot: the rainbow, the statue's awakening, the achievement and the
// end panel.
namespace Game
{
struct WorldManager;

// One row of the landmark table: the tile, the object root under which its models stand, the
// finished model's name and the tiles that must all be at the top colour.
struct Landmark
{
    int32_t id;
    const char* root;
    const char* name;
    std::array<int32_t, 6> group; // -1 past the last
};

struct ComboAnimationManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ComboAnimationManager, KestoEngine::MonoBehaviour)

    // The landmarks in the order they are applied.
    static const std::array<Landmark, 15>& Landmarks();
    // The delays of the end of the world's chain, each from the step before.
    static constexpr float kRainbowDelay = 1.0f;
    static constexpr float kLadyDelay = 1.7f;
    static constexpr float kAchievementDelay = 2.4f;
    static constexpr float kPopUpDelay = 6.0f;
    // A first completion switches to the loop this long after its opening.
    static constexpr float kOpeningSeconds = 2.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldmanager)
    // The one timer slot: a new schedule replaces the pending one.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, setDelayTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, DelayTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, DelayName)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, init)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TimerCoCoCoComboAnimator, float t)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CoCoCoComboAnimator)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, CheckforEndWorldAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TrigggerEndAnimation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, playAnimation, int32_t ID, lintra::String* rootName,
                          lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCustomAnimationBegining, KestoEngine::GameObject* go,
                          lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCustomAnimationLoop, KestoEngine::GameObject* go,
                          lintra::String* name)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, isUpgraded, int32_t tile, int32_t level)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, istoBeUpgradedComboWise, int32_t ID)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, allTilesAreComplete, int32_t val)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::GameObject*, findTile, int32_t col, int32_t row)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, playLady)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, playRainbow)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetEndLadytoStatic)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TriggerEndofWorldUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TriggerEndofWorldAchievement)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Delay)

    // The object names a landmark's steps use ("nothing" where it has none).
    static std::string specialAnimationCase(const std::string& name, const std::string& root);
    static std::string specialCaseNameForFade(const std::string& name, const std::string& root);
    static std::string specialCaseNameForKill(const std::string& name, const std::string& root);

    void Schedule(const char* step, float seconds);
    // The world controller on "World Manager", found when first needed.
    WorldManager* World();
};
} // namespace Game
