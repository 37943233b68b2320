#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The analytics client on the game state's object. Declared with what the game state calls; the
// analytics issue gives the bodies (until then the calls send nothing).
namespace Game
{
struct KISSmetricsClient : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(KISSmetricsClient, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setandSaveTempID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetIdentity, lintra::String* identity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendFirstPlay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendOnStartOfGameinNewDay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendOnStartOfGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendOnEndofGame)
};
} // namespace Game
