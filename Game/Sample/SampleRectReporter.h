#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The sample's UI element script: logs the rectangle its rect transform computed from the
// anchors inside its parent's rectangle, once, when it starts.
namespace Sample
{
struct RectReporter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RectReporter, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleRectReporter();
} // namespace Sample
