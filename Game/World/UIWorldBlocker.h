#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Keeps a blocking object in the world right behind a GUI element, so that the world's taps do not
// pass through the element.
namespace Game
{
struct UIWorldBlocker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(UIWorldBlocker, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, blockerprefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, blocker)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, distance)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, placeBlocker)
};
} // namespace Game
