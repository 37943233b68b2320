#include "Game/Shell/FramesPerSecond.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/Time.h"

#include <cstdio>

namespace Game
{
// clang-format off
LINTRA_CLASS(FramesPerSecond, "Assembly-CSharp.dll", "", "FramesPerSecond", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

std::string FramesPerSecondText(float framesPerSecond)
{
    char text[48];
    std::snprintf(text, sizeof text, "FPS: %.2f", static_cast<double>(framesPerSecond));
    const char* colour = framesPerSecond < 10.0f ? "red" : framesPerSecond < 25.0f ? "yellow" : "green";
    return std::string("[color ") + colour + "]" + text + "[color]";
}

void FramesPerSecond::ctor()
{
    updateInterval = 0.5f;
    timeleft = 0.5f;
}

void FramesPerSecond::Update()
{
    UpdateFramesPerSecondDisplay();
}

void FramesPerSecond::UpdateFramesPerSecondDisplay()
{
    const float frameTime = KestoEngine::Time::get_deltaTime();
    // A paused frame (time scale 0) has no time to divide by; it is no frame of the rate.
    if (frameTime <= 0.0f)
        return;
    timeleft -= frameTime;
    accum += KestoEngine::Time::get_timeScale() / frameTime;
    ++frames;
    if (timeleft > 0.0f)
        return;
    if (target != nullptr)
        target->set_Text(GameText(FramesPerSecondText(accum / static_cast<float>(frames))));
    else
        GameError("[FramesPerSecond] No target label to show the frame rate on");
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0;
}
} // namespace Game
