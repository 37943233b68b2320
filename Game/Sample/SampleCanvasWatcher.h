#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The sample's canvas script: when it starts it logs the rectangle the canvas gave its root
// and joins Canvas.willRenderCanvases, logging each time the engine raises it.
namespace Sample
{
struct CanvasWatcher : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CanvasWatcher, KestoEngine::MonoBehaviour)

    int32_t m_WillRenderCount;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleCanvasWatcher();
} // namespace Sample
