#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Color.h"

// Fades its line out: both ends lose the same alpha each second. The object stays; alpha keeps
// falling below 0 (the renderer clamps what it stores).
struct ReversiLineSpawn : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiLineSpawn, KestoEngine::MonoBehaviour)

    static constexpr float kAlphaPerSecond = 0.2f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color, c_startColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color, c_endColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Color, c_currentStartColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Color, c_currentEndColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::LineRenderer*, lr_lineRenderer)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
