#include "Game/Shell/ScenePlaceholder.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/Application.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ScenePlaceholder, "Assembly-CSharp.dll", "", "ScenePlaceholder", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ScenePlaceholder::Start()
{
    GameLog("[Scene] \"" + GameUtf8(KestoEngine::Application::get_loadedLevelName()) + "\" is a placeholder");
}

void LinkScenePlaceholder()
{
}
} // namespace Game
