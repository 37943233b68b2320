#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

// Keeps a world object under a point given in fractions of the screen, `distance` in front of the
// main camera: placed at the start point at once, then closing `speed` of the gap to the target
// point every frame, so it follows screen and camera changes smoothly.
namespace Game
{
struct SpritePossitioner : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SpritePossitioner, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, screenPosFloat)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, startScreenPosFloat)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, distance)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, speed)

    void ctor();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setpos)

private:
    // The world point under the screen fractions, or false without a main camera.
    bool WorldPointAt(KestoEngine::Vector2 fractions, KestoEngine::Vector3& point);
};
} // namespace Game
