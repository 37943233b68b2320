#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Makes its renderer's material breathe: the alpha rises and falls between two limits at a
// steady speed, the colour staying as it is. The board's move highlights wear it.
struct ReversiColourPulse : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiColourPulse, KestoEngine::MonoBehaviour)

    // Alpha per second, whatever the scene says.
    static constexpr float kSpeed = 0.75f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_lowAlpha)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_highAlpha)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_currentAlpha)
    // Rising when set.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_brightening)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_speed)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    // Starts again from the low limit, rising.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Reset)
    // Writes the current alpha into the renderer's material.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateMaterial)
};
