#pragma once

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The Waver's script, as the game's scripts hold their legacy animations: in Start it finds the
// playing wave by name and keeps it to the Waver's own branch (which it animates whole), and in
// its third update it reports whether the wave moves on; it logs each answer.
namespace Sample
{
struct WaveConductor : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(WaveConductor, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Animation*, waving)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleWaveConductor();
} // namespace Sample
