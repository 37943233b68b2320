#pragma once

#include "Kits/TweenKit/Tween.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's script of the script kits: at Start it reads a service answer with
// the JSON reader and logs the permission's status, counts its runs in the save file
// ("Sample.Runs", flushed at once) and starts a bounce of its transform (up one unit and back,
// two ping-pong iterations of 0.25 s); it logs when the bounce first lifts it and where the
// bounce ended when it is done. With an external screen connected it logs that screen's size and
// asks it to render at half of it.
namespace Sample
{
struct KitsDemo : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(KitsDemo, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, Kits::Tween*, bounce)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, startY)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, rising)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, reported)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

void LinkSampleKits();
} // namespace Sample
