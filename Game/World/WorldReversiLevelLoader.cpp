#include "Game/World/WorldReversiLevelLoader.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(WorldReversiLevelLoader, "Assembly-CSharp.dll", "", "WorldReversiLevelLoader", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

int32_t WorldReversiLevelLoader::ObjectiveModeOf(const std::string& text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    return text[0] - '0';
}

int32_t WorldReversiLevelLoader::LoadLevel(int32_t levelProgress)
{
    const std::string path = "Levels Linear 1/reversilevel" + std::to_string(levelProgress);
    auto* asset = lintra::As<KestoEngine::TextAsset>(
        KestoEngine::Resources::Load(GameText(path), KestoEngine::TypeObjectOf<KestoEngine::TextAsset>()));
    if (asset == nullptr || asset->get_text() == nullptr)
    {
        GameError("[World] The level file \"" + path + "\" cannot be read: its objective counts as 0");
        i_objectiveMode = 0;
        return 0;
    }
    i_objectiveMode = ObjectiveModeOf(GameUtf8(asset->get_text()));
    return i_objectiveMode < 1 ? 0 : i_objectiveMode;
}
} // namespace Game
