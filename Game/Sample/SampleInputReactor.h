#pragma once

#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's input script: logs, with the number of the frame it sees them in,
// each watched key that went down and each touch that began or ended, with its position, and
// counts the keys that went down in the preference "Sample.KeysDown" across runs. K opens the
// on-screen keyboard empty, L with "start"; the text it ends with is logged. E switches the
// camera's image effect. H hides the overlays (the GUI kit's root, the screen canvas and the
// immediate-mode GUI) so that a frame shows the 3D scene whole, and shows them again.
namespace Sample
{
struct InputReactor : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(InputReactor, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::TouchScreenKeyboard*, keyboard)
    // The hidden overlays' objects, kept: an inactive object is found by name no more.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::GameObject*, hiddenKitRoot)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::GameObject*, hiddenCanvas)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, overlaysHidden)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

void LinkSampleInputReactor();
} // namespace Sample
