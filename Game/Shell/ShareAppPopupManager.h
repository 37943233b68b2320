#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The answers of the share-the-app question: yes shares through the social-network glue, no
// only says so. Not a PopUpManager: its buttons call it directly.
namespace Game
{
struct ShareAppPopupManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ShareAppPopupManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserYES)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, popUpDissmissedByUserNO)
};
} // namespace Game
