#pragma once

#include "Game/Shell/FBManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The connect and disconnect buttons of one holder ("FaceBookButtonHolder" in the options,
// "Start_FaceBookButtonHolder" on the start screen): one of the two shows the login state, and
// both are greyed while a login or logout runs. The start screen never offers disconnecting.
namespace Game
{
struct FaceBookConnectController : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FaceBookConnectController, KestoEngine::MonoBehaviour)

    // The busy look while a change runs.
    static constexpr float kBusyOpacity = 0.5f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, connect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, disconnect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, FBManager*, fbm)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    // Both buttons usable again, the one for the login state shown.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, upDateButton)
    // Both buttons greyed and not interactive.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetNull)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, buttonClicked)

private:
    // The manager on "FBManager", found at each use when Start found none.
    FBManager* Manager();
};
} // namespace Game
