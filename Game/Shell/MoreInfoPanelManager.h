#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

// Opens an information page from its prefab under "UI Root", centred on its own size and in the
// player's language, and keeps a page it sits on centred as its size changes; the page's own close
// button destroys it.
namespace Game
{
struct MoreInfoPanelManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MoreInfoPanelManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, infoPagePrefab)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, close)

    static void setRoot(KestoEngine::GameObject* go);
};
} // namespace Game
