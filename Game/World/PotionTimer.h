#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

struct dfLabel;

// The lives potion's refill countdown under the HUD's lives bottle: made by the world controller
// while the player has less than one lives potion, it counts 120 seconds of UTC wall-clock time
// (saved with the game, so it goes on while the game is closed), shows the time left as "1:59"
// every half second and, once it reaches -1, grants one potion and removes itself. It removes
// itself as well, granting nothing, once the player has a potion again.
namespace Game
{
struct GameManager;
struct WorldManager;

struct PotionTimer : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PotionTimer, KestoEngine::MonoBehaviour)

    static constexpr float kCountdownSeconds = 120.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, worldManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, next_time)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timeBetweenSeconds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, timeStringmins)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, timeStringseconds)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dflTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, doOnce)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, updateLable)

private:
    // True when the player holds a lives potion again: the countdown ends without a grant.
    bool EndedByAPotion();
    void ShowTime(int32_t minutes, int32_t seconds);
    bool removed = false;
};
} // namespace Game
