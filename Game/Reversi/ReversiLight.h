#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The scene light's controller on "DirectionalLight". Its fades come with the light effects; so
// far the coroutine the potion moves start by name only counts its runs.
struct ReversiLight : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiLight, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_fadesStarted)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, FadeLight)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetLight)
};
