#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

#include <cstdint>

// The script on each of the sample's falling boxes: it counts the fixed steps and every 50 of
// them logs where its box is ("Physics Box 2: step 200 position (x, y, z)", six decimals); it
// logs the collisions that start and end with the name of what it touches, the first contact's
// normal and its own collider as the contact's "this"; when the application quits it logs its
// last position. It handles no OnCollisionStay, so it never hears of touches that go on.
namespace Sample
{
struct BoxWatcher : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BoxWatcher, KestoEngine::MonoBehaviour)

    static constexpr int32_t kLogEvery = 50;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, steps)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, FixedUpdate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnCollisionEnter, KestoEngine::Collision* collision)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnCollisionExit, KestoEngine::Collision* collision)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnApplicationQuit)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleBoxWatcher();
} // namespace Sample
