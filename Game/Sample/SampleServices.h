#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's script of the service stand-ins: at Start it calls every client the
// game uses (adverts, social network, push, game services) and logs each answer with the frame
// it arrived in, counted by its own Update. It goes on as the game's glue would: a fetched advert
// is shown, a login asks for the permissions, then revokes them and logs out, and three posts go
// to the wall; a sign-in reports two achievements. An analytics event goes out through WWW as the
// game's analytics client sends it, and its outcome is logged in the client's words.
namespace Sample
{
struct ServicesDemo : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ServicesDemo, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, frame)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, waitingForLogout)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Say, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PostToWall)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, SendRequest, lintra::String* url)
};

void LinkSampleServices();
} // namespace Sample
