#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The sample's tap target: a screen element whose script logs the mouse messages a tap on it
// brings ("Tap Target: OnMouseDown" and the release).
namespace Sample
{
struct TapTarget : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TapTarget, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseDown)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseUpAsButton)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleTapTarget();
} // namespace Sample
