#pragma once

#include "Game/Shell/PopUpManager.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// On a popup's root object: its buttons' presses become reports to the scene's PopUpManager,
// named by the popup's game object as it is called at the press. It never closes the popup
// after an answer (the manager decides, for example by playing an exit tween); only popUpEnded
// and KillitWithFire destroy it.
namespace Game
{
struct PopUpChild : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PopUpChild, KestoEngine::MonoBehaviour)

    // The manager this popup reports to, bound once in Start.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, PopUpManager*, popman)
    // Every position tween of the popup and its children, found in Start.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfTweenVector3*>*, Tweens)
    // Which manager to bind to: empty (the last tagged object carrying one), "PopUpManager" or
    // "DailyLogin"; any other value binds none.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, managerName)

    static constexpr const char* kManagerTag = "ManagerTag";

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

    // Button operations.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUser)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserYES)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserNO)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT0)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT1)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT2)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT3)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT4)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT5)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT6)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT7)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT8)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT9)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserALT10)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpEnded)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpCustomTrigger)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, KillitWithFire)

    // Plays every tween in Tweens whose name is exactly `name`.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, playTweenWithName, lintra::String* name)

private:
    // The bound manager, or an error naming the report that has nowhere to go.
    PopUpManager* Manager(const char* report);
    void ReportAlternative(int32_t id);
};
} // namespace Game
