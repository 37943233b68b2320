#pragma once
// What a journey's device holds, read from outside the game as a later start reads it: the save
// (with the store's warnings), the slide buffer's pictures and the offline buffer; and the
// checks a kill must never break.
#include <string>
#include <vector>

namespace EndToEnd
{
struct JourneySave
{
    // What the store said while reading; a sound save says nothing.
    std::vector<std::string> warnings;
    // Steps that, once saved, a later save may only keep or pass.
    int storyProgress = 0;
    int worldTutorialStage = 0;
    int tileTutorialStage = 0;
    int tileTwelveShown = -1;
    int tileTwelveEarned = -1;
    int tilesUpgraded = 0;
    int levelsWon = 0;
    int slidesAnalysed = 0;
    int controlSlidesCompleted = 0;
    std::string userId;
    // The lives potion, in thirds; the tile a game is reserved on (-1 none); a game's result
    // waiting for the world (-1 none).
    int lives = 0;
    int activeTile = -1;
    int pendingResult = -1;
    // The offline buffer's entries (blanks dropped) and the subjects the slide buffer's slots
    // saved ready ("1") hold with whether each one's picture decodes whole.
    std::vector<std::string> offlineEntries;
    std::vector<std::string> readySlotsWithoutWholeImage;
};

JourneySave ReadJourneySave(const std::string& home);

// The subject an offline-buffer entry is for (its first field, without the blank a resend pass
// may have put before it).
std::string SubjectOfOfflineEntry(const std::string& entry);

// What went back from `before` to `after`, one line each; empty when nothing did.
std::vector<std::string> StepsGoneBack(const JourneySave& before, const JourneySave& after);
} // namespace EndToEnd
