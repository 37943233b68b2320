#pragma once

#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <string>

// A developer's frame-rate label: every half second of game time the mean rate of the frames
// since, with two decimals, red below 10, yellow below 25, green from there up.
namespace Game
{
struct FramesPerSecond : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FramesPerSecond, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, target)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, updateInterval)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, accum)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, frames)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, timeleft)

    void ctor();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, UpdateFramesPerSecondDisplay)
};

// "FPS: 20.00" in the colour markup of its band.
std::string FramesPerSecondText(float framesPerSecond);
} // namespace Game
