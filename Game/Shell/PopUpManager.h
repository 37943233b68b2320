#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// What a scene's popups report to: each scene with popups puts a subclass on a game object
// tagged "ManagerTag" and overrides the reports it cares about. A popup names itself only by its
// game object's name, so one manager tells any number of popups apart. The operations keep
// their vtable slots in this order.
namespace Game
{
struct PopUpManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PopUpManager, KestoEngine::MonoBehaviour)

    // Answer codes of popUpDissmissedByUser.
    static constexpr int32_t kDismissed = 0;
    static constexpr int32_t kYes = 1;
    static constexpr int32_t kNo = 2;
    // popUpDissmissedByUserALT takes 0 to kLastAlternative.
    static constexpr int32_t kLastAlternative = 10;

    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, bool, openPopUp, lintra::String* id)
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, void, closePopUpWithID, lintra::String* id)
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, void, popUpDissmissedByUser, lintra::String* name,
                           int32_t TrueFalseOrNill)
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, void, popUpEnded, lintra::String* name)
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, void, popUpCustomTrigger, lintra::String* name)
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, void, popUpDissmissedByUserALT, lintra::String* name, int32_t ID)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};
} // namespace Game
