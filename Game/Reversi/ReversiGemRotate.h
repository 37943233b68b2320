#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Spins a gem in its own plane, one whole turn a second.
struct ReversiGemRotate : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiGemRotate, KestoEngine::MonoBehaviour)

    static constexpr float kDegreesPerSecond = 360.0f;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
