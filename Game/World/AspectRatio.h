#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Rect.h"

// Boxes the camera to a fixed aspect (2:3, portrait) at start: pillar boxes on a screen wider
// than that, letter boxes on a taller one.
namespace Game
{
struct AspectRatio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AspectRatio, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, AspecRatioA)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, AspecRatioB)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

    // The camera rectangle for a screen of that size.
    static KestoEngine::Rect BoxFor(float width, float height, float aspectA, float aspectB);
};
} // namespace Game
