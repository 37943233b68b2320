#pragma once
// Scenes of script components driven frame by frame: the behaviour managers, a time manager
// on a stopped clock, the delayed-call manager and the script message handler, with a frame
// that runs the passes in player-loop order.
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Mono/BehaviourTestScripts.h"
#include "Tests/Mono/ScriptObjectsFixture.h"

class BehaviourTest : public ScriptObjectsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: frame start, one fixed step (FixedUpdate, then the fixed-step calls), Update
    // and its calls, LateUpdate and its calls, then the end-of-frame calls.
    void RunFrame(double seconds = 0.1);
    // A script component of the class on an active game object of that name.
    MonoBehaviour* MakeScript(const char* className, bool enabled = true, const char* objectName = "Scene");
    // The log since the last call, then cleared.
    std::vector<std::string> TakeLog();
    // Deletes the object now (not through the fixture's list).
    void Destroy(Object* object);

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    double m_Realtime = 0.0;
};
