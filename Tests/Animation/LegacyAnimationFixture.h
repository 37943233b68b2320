#pragma once
// Scenes for legacy animation: clips of a given range and events made in code, game objects
// with Animation components, a time manager whose current time the test sets, and a capture of
// log reports.
#include "Modules/Animation/Animation.h"
#include "Modules/Animation/AnimationClip.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct LoggedReport
{
    std::string message;
    int mode;
    int instanceID;
};

// Installs itself as the log's preprocessor while it lives.
class LegacyLogCapture
{
public:
    LegacyLogCapture();
    ~LegacyLogCapture();
    LegacyLogCapture(const LegacyLogCapture&) = delete;
    LegacyLogCapture& operator=(const LegacyLogCapture&) = delete;
    const std::vector<LoggedReport>& Reports() const;
    std::vector<LoggedReport> Containing(const std::string& text) const;
};

class LegacyAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A legacy clip covering (start, stop) through one float curve, with events at the times.
    AnimationClip* MakeClip(const char* name, float start, float stop, std::vector<float> eventTimes = {},
                            const char* eventFunction = "OnEvent");
    GameObject* MakeGameObject(const char* name, GameObject* parent = nullptr, bool active = true);
    // An Animation on the game object with the default clip and the clips, awakened as a
    // component added from code is.
    Animation* AddAnimation(GameObject& gameObject, AnimationClip* defaultClip, std::vector<AnimationClip*> clips,
                            bool animatePhysics = false, int32_t cullingType = 0);
    void SetTime(double time) { m_Time->SetTime(time); }

    MadeObjects m_Made;
    TimeManager* m_Time = nullptr;
    double m_Realtime = 0.0;
};
