#include "Tests/EndToEnd/JourneySave.h"

#include "Kits/Prefs/PrefsStore.h"
#include "Tests/Support/WholeJpeg.h"

#include <fstream>
#include <sstream>

namespace EndToEnd
{
namespace
{
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

int Cell(const PrefsStore::Grid& grid, int x, int y)
{
    const size_t at = static_cast<size_t>(x) * static_cast<size_t>(grid.columns) + static_cast<size_t>(y);
    return at < grid.cells.size() ? grid.cells[at] : -1;
}
} // namespace

JourneySave ReadJourneySave(const std::string& home)
{
    JourneySave save;
    const std::string documents = home + "/Documents";
    PrefsStore store(documents, [&save](PrefsStore::Severity, const std::string& message) { save.warnings.push_back(message); });
    save.storyProgress = store.GetInt("currentStoryProgress", 0);
    save.worldTutorialStage = store.GetInt("worldTutorialStage", 0);
    save.tileTutorialStage = store.GetInt("TutorialactiveTileStage", 0);
    save.tileTwelveShown = Cell(store.GetGrid("world", {}), 2, 2);
    save.tileTwelveEarned = Cell(store.GetGrid("newWorld", {}), 2, 2);
    save.tilesUpgraded = store.GetInt("NumberOfWorldTilesUpgraded", 0);
    save.levelsWon = store.GetInt("ReversiLevelsWon", 0);
    save.slidesAnalysed = store.GetInt("slidesAnalysed", 0);
    save.controlSlidesCompleted = store.GetInt("NumControlSlidesCompleted", 0);
    save.userId = store.GetString("cellaraUserID", "");
    const std::vector<int32_t> potions = store.GetIntArray("potions", {15});
    save.lives = potions.empty() ? 0 : potions[0];
    const std::vector<int32_t> active = store.GetIntArray("activeTile", {-1, -1});
    save.activeTile = active.size() == 2 && active[0] >= 0 && active[1] >= 0 ? active[0] + 5 * active[1] : -1;
    save.pendingResult = store.GetInt("ReversiReturnSuccessfully", -1);
    for (const std::string& entry : Split(store.GetString("strCelOffLineBuffer", ""), ','))
        if (entry.find_first_not_of(' ') != std::string::npos)
            save.offlineEntries.push_back(entry);
    const std::vector<std::string> statuses = Split(store.GetString("cellaraSlideStatus", ""), ',');
    const std::vector<std::string> subjects = Split(store.GetString("cellaraSlideIDs", ""), ',');
    for (size_t slot = 0; slot < statuses.size(); ++slot)
        if (statuses[slot] == "1" && !IsWholeJpeg(FileBytes(documents + "/" + std::to_string(slot) + ".jpg")))
            save.readySlotsWithoutWholeImage.push_back(std::to_string(slot) + " " +
                                                       (slot < subjects.size() ? subjects[slot] : std::string("?")));
    return save;
}

std::string SubjectOfOfflineEntry(const std::string& entry)
{
    const std::string subject = entry.substr(0, entry.find('-'));
    const size_t first = subject.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : subject.substr(first);
}

std::vector<std::string> StepsGoneBack(const JourneySave& before, const JourneySave& after)
{
    std::vector<std::string> back;
    const struct
    {
        const char* name;
        int JourneySave::*value;
    } steps[] = {
        {"the story's progress", &JourneySave::storyProgress},
        {"the world tutorial's stage", &JourneySave::worldTutorialStage},
        {"the tile tutorial's stage", &JourneySave::tileTutorialStage},
        {"tile 12's shown level", &JourneySave::tileTwelveShown},
        {"tile 12's earned level", &JourneySave::tileTwelveEarned},
        {"the tiles upgraded", &JourneySave::tilesUpgraded},
        {"the levels won", &JourneySave::levelsWon},
        {"the slides analysed", &JourneySave::slidesAnalysed},
        {"the control slides completed", &JourneySave::controlSlidesCompleted},
    };
    for (const auto& step : steps)
        if (after.*step.value < before.*step.value)
            back.push_back(std::string(step.name) + " went from " + std::to_string(before.*step.value) + " to " +
                           std::to_string(after.*step.value));
    if (!before.userId.empty() && after.userId != before.userId)
        back.push_back("the account went from \"" + before.userId + "\" to \"" + after.userId + "\"");
    return back;
}
} // namespace EndToEnd
