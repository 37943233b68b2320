#pragma once
// Script components driven frame by frame from the managed API: the game-object fixture plus
// the behaviour managers, a time manager on a stopped clock and the delayed-call manager,
// with a frame that runs the passes in player-loop order.
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

class TimeManager;
class DelayedCallManager;

class ScriptComponentApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of `seconds`: frame start, a fixed step, Update, LateUpdate and their calls.
    void RunFrame(double seconds = 0.1);
    // A script of class T on a new active game object.
    template <class T>
    T* AddScript(const char* objectName)
    {
        return NewGameObject(objectName)->AddComponent<T>();
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    double m_Realtime = 0.0;
    // Coroutine records alive before the test: none may be left over after it.
    int32_t m_LiveCoroutines = 0;
};
