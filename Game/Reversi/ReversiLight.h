#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Light.h"

// The scene light's controller on "DirectionalLight": it dims the board for potion moves and
// the end of a level, and brings it back. The two coroutines are also started by name, and
// neither stops the other: only ResetLight ends both.
struct ReversiLight : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiLight, KestoEngine::MonoBehaviour)

    // Intensities of the dimmed and the normal scene, and the speed between them (per second).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, LowIntensity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, HighIntensity)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_changeSpeed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Light*, l_sceneLight)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartFade)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartBrighten)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetLight)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, FadeLight)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, BrightenLight)
};
