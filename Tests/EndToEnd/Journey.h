#pragma once
// The game's journey as a player makes it, written as the player's input script (-input) from what
// the stand-in serves: from the launch screen through "Start" and the story to the world map, the
// first tutorial closed (which plays tile 12), the analysis of the dataset the service's list
// chooses (its three control slides answered with their known answers, then a slide of its group
// answered as its community did), the thanks panel's Reversi button, the two tutorial levels and the
// first level won, and the world map again. The script waits for scenes and log lines, so a network wait of any length only moves the
// frames a step comes in; the steps after an anchor count frames on the pinned clock the run is
// given (`kFrameSeconds`), and the Reversi moves are those of the seed the run is played with.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace EndToEnd
{
// Game time of one frame of a journey run (-frametime): four frames a second, coarse enough that
// the whole journey (its longest part the first level past the tutorials, played to the board's
// end) runs in under a minute, fine enough for every wait and tween the journey goes through.
constexpr double kFrameSeconds = 0.25;
// The seed of every generator of a journey run (-seed), which the Reversi moves are written for.
constexpr uint32_t kJourneySeed = 7;

// One question of a dataset's configuration as the analysis scene lays out its answers.
struct JourneyQuestion
{
    int answers = 0;
    // Answers that carry a picture.
    int pictures = 0;
    // The answer (from 1) that skips the rest of the slide; 0 when none does.
    int skip = 0;
};

// The dataset a new player's game chooses, as the stand-in's manifest and the host's configuration
// describe it.
struct JourneyDataset
{
    std::string name;
    std::vector<JourneyQuestion> questions;
    // The known answers of control slides 1 to 3, one digit a question ("11123").
    std::vector<std::string> controlAnswers;
    // The group's subjects in the order the service hands them out: their IDs and the community's
    // majority answers.
    std::vector<std::string> subjectIds;
    std::vector<std::string> cellaraIds;
    std::vector<std::string> majorities;
};

// Reads the dataset of the production list ("datasets.json") from the stand-in at `baseUrl`
// ("http://127.0.0.1:<port>"); false with the reason when the stand-in does not answer as it should.
bool ReadServedDataset(const std::string& baseUrl, JourneyDataset& dataset, std::string& error);

// The path of the button of answer `answer` (from 1) of the question's layout.
std::string AnswerButtonPath(const JourneyQuestion& question, int answer);
// The answers (from 1) a player taps for a slide answered with `answers` (one digit a question): up
// to the answer that ends the slide (answer 2 of the first question, a skip answer, or the last
// question's).
std::vector<int> AnswersTapped(const JourneyDataset& dataset, const std::string& answers);

// One Reversi level of the journey, worked out with the game's computer player on both sides as
// the run plays it (every generator seeded with `kJourneySeed`): green's first moves are the
// tutorial's guided squares, the rest the computer player's choice.
struct JourneyLevel
{
    // The level's number as the game counts its progress: -1 and 0 are the tutorials.
    int progress = 0;
    std::vector<std::pair<int, int>> greenMoves;
    bool won = false;
};

// Plays level `progress` from its file under `sourceDir` + "/Data/Levels", with the guided squares
// of the Reversi scene's text; false with the reason when a file cannot be read.
bool PlanJourneyLevel(const std::string& sourceDir, int progress, JourneyLevel& level, std::string& error);

// The journey's script, in pieces a caller may join or stop after.
class Journey
{
public:
    Journey(JourneyDataset dataset, std::vector<JourneyLevel> levels);

    // From the launch screen to the world map: "Start", play, the five pages of the story.
    std::string ToTheWorld() const;
    // The first tutorial closed, which plays tile 12: its countdown and the loading scene lead to
    // "Analysis".
    std::string TileTwelve() const;
    // The control slides answered right and the group's first slide answered as its community did,
    // its post at the stand-in; the thanks panel's Reversi button leads to "Reversi-NewUI".
    std::string Analysis() const;
    // The levels won one after the other, each left by its won window's continue button: a
    // tutorial goes on to the next level, the first level past them back to the world map.
    std::string ReversiLevels() const;
    // Back on the world map after the community check: the matched slide's droplet tapped into
    // its bottle.
    std::string Droplet() const;
    // Everything above, then quits.
    std::string Script() const;

    // The slide of the group the journey answers, and how.
    const std::string& GroupSubject() const { return m_Dataset.subjectIds.front(); }
    const std::string& GroupAnswers() const { return m_Dataset.majorities.front(); }
    const std::string& GroupCellaraId() const { return m_Dataset.cellaraIds.front(); }

private:
    // The lines answering one slide whose first question is on screen `firstFrame` frames after
    // the previous anchor; the help panel covers each question until a slide has reached its last.
    std::string AnswerSlide(const std::string& answers, int firstFrame, bool& helpShown) const;

    // One level's lines after its scene has loaded (its first frame the anchor's).
    std::string ReversiLevelLines(const JourneyLevel& level) const;

    JourneyDataset m_Dataset;
    std::vector<JourneyLevel> m_Levels;
};

// The story's chapter read page by page from its scene's start to the world map.
std::string StoryChapter(int chapter);

// Where a square of the Reversi board stands on the 750 x 1334 screen, in the script's pixels from
// the bottom left ("x y").
std::string BoardSquareAt(int row, int column);
} // namespace EndToEnd
