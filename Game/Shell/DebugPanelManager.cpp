#include "Game/Shell/DebugPanelManager.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Number.h"

#include <array>

namespace Game
{
// clang-format off
LINTRA_CLASS(DebugPanelManager, "Assembly-CSharp.dll", "", "DebugPanelManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kSize = GameManager::kWorldSize;

std::string CellPath(int32_t column, int32_t row)
{
    return "/Holder/col" + std::to_string(column) + "/B" + std::to_string(row);
}

constexpr const char* kLevelPath = "/Holder/ReversiLevel";
} // namespace

void DebugPanelManager::Start()
{
    gameManager = GameManager::instance;
    refreshText();
}

dfTextbox* DebugPanelManager::FindBox(const std::string& path)
{
    const std::string name = GameUtf8(get_gameObject()->get_name()) + path;
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(name));
    dfTextbox* box = object != nullptr ? object->GetComponent<dfTextbox>() : nullptr;
    if (box == nullptr)
        GameError("[DebugPanelManager] No text box \"" + name + "\"");
    return box;
}

void DebugPanelManager::refreshText()
{
    if (gameManager == nullptr)
    {
        GameError("[DebugPanelManager] No game state to show");
        return;
    }
    for (int32_t column = 0; column < kSize; ++column)
        for (int32_t row = 0; row < kSize; ++row)
        {
            dfTextbox* box = FindBox(CellPath(column, row));
            if (box == nullptr)
                return;
            box->set_Text(System::Int32Members::ToString(GameManager::Cell(gameManager->world, column, row)));
        }
    if (dfTextbox* box = FindBox(kLevelPath))
        box->set_Text(System::Int32Members::ToString(gameManager->GetreversiLevelProgress()));
}

void DebugPanelManager::setVars()
{
    if (gameManager == nullptr)
    {
        GameError("[DebugPanelManager] No game state to apply the panel to");
        return;
    }
    // Every box is read before anything is written.
    std::array<int32_t, kSize * kSize> cells{};
    const auto read = [this](const std::string& path, int32_t& value) {
        dfTextbox* box = FindBox(path);
        if (box == nullptr)
            return false;
        if (System::Int32Members::TryParse(box->get_Text(), value))
            return true;
        GameError("[DebugPanelManager] \"" + GameUtf8(get_gameObject()->get_name()) + path + "\" holds \"" +
                  GameUtf8(box->get_Text()) + "\", not a whole number: nothing applied");
        return false;
    };
    for (int32_t column = 0; column < kSize; ++column)
        for (int32_t row = 0; row < kSize; ++row)
            if (!read(CellPath(column, row), cells[static_cast<size_t>(column * kSize + row)]))
                return;
    int32_t level = 0;
    if (!read(kLevelPath, level))
        return;
    for (int32_t column = 0; column < kSize; ++column)
        for (int32_t row = 0; row < kSize; ++row)
        {
            const int32_t value = cells[static_cast<size_t>(column * kSize + row)];
            GameManager::Cell(gameManager->world, column, row) = value;
            GameManager::Cell(gameManager->newWorld, column, row) = value;
        }
    gameManager->SetreversiLevelProgress(level);
    gameManager->SetreversiLevelToServe(level);
    gameManager->firstTimeInWorldTileSet = false;
    gameManager->TutorialactiveTileStage = 3;
}
} // namespace Game
