#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// A developer's immediate-mode buttons over the achievements manager (sign in, sign out, the
// signed-in flag, a test report, the platform's list) with a line of what last happened; and the
// social test component, which has no work left of its own, and the scene note.
namespace Game
{
struct AchievementsTest : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AchievementsTest, KestoEngine::MonoBehaviour)

    // Every button is this wide and high at x 10, one under the other from y 10.
    static constexpr float kButtonX = 10.0f;
    static constexpr float kButtonWidth = 180.0f;
    static constexpr float kButtonHeight = 70.0f;
    static constexpr float kButtonStep = 80.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, m_LastMessage)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDestroy)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLoginSuccessEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLoginFailEvent, lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLogoutSuccessEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLogoutFailEvent, lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAddAchievementSuccessEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAddAchievementFailEvent, lintra::String* error)
};

struct FacebookTest : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FacebookTest, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, m_LastMessage)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
};

struct NOTES : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(NOTES, KestoEngine::MonoBehaviour)
};
} // namespace Game
