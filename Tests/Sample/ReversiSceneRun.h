#pragma once
// The Reversi scene as the content builder writes it, played headless through the shell and the
// player on a pinned clock, in a child process per run: the game state is set as the world map
// would leave it, the scene is reached through the loading scene, and each frame of the scene a
// scenario looks at it and acts. The levels played are small positions written for each
// behaviour into a copy of the game's sources.
#include <array>
#include <functional>
#include <string>
#include <vector>

struct ReversiGameplay;
struct ReversiTile2D;
namespace Game
{
struct GameManager;
}
namespace KestoEngine
{
struct GameObject;
}

namespace ReversiSceneRunTests
{
// A sixteenth of a second: every wait of the turns is a whole number of frames.
constexpr const char* kFrameTime = "0.0625";
constexpr double kFrameSeconds = 0.0625;
constexpr int kSceneChangeFrame = 10;
// Enough frames for the longest run: start scene, loading scene, a few computer turns.
constexpr int kFrames = 700;

struct Scenario;
// What a run does each frame once the Reversi scene is loaded (`frame` counts from that frame);
// false ends the run.
using FrameStep = std::function<bool(int frame, ReversiGameplay* gameplay)>;
struct Scenario
{
    std::function<void(Game::GameManager* game)> prepare;
    FrameStep step;
    // Where the run writes its mix (-audio-out, paced by the pinned frame time); none when empty.
    std::string mixFile;
    // The run presses the objective window's play button as a player would, and the scenario's
    // frames count from the player's first turn (from the scene's first frame for a level that
    // did not start); the tutorial messages of play are closed by the same button. Without it the
    // frames count from the scene's first frame and nothing is pressed.
    bool pressPlay = true;
};

// The frame of the run (counted from its first) in which the scenario's frames begin; -1 before.
extern int g_SceneFrame;

// A line the parent process reads back ("run: " and the line).
void Print(const std::string& line);
ReversiGameplay* Gameplay();
ReversiTile2D* Tile(ReversiGameplay* gameplay, int row, int column);
// A tap on the square as the camera's ray would send it.
void Tap(ReversiGameplay* gameplay, int row, int column);
// The board's rows, "a" green, "b" grey, "." empty, joined by "/".
std::string Rows(ReversiGameplay* gameplay);

// What the audio kit was given to play in the Reversi scene, in order: each one shot as
// "<clip>" and each main channel that started as "<clip> starts", by the frame it was seen.
struct HeardSound
{
    int frame;
    std::string source, clip;
    float volumeScale;
};
extern std::vector<HeardSound> g_Heard;
// The clips heard since the scene began, joined by blanks; only those on `source` when given.
std::string Heard(const char* source = nullptr);
// The frame (counted in the scene) at which the clip was first heard; -1 when it was not.
int HeardAt(const std::string& clip);

// The game's sources with the fixture levels, built once into a folder the child runs share; in
// the damaged build the Reversi scene's "PopupController" has no popup manager and the HUD no
// target arrow.
const std::string& Application(bool damaged = false);

// The lines the run printed ("run: " dropped) and every line of its log.
struct RunResult
{
    std::vector<std::string> printed;
    std::vector<std::string> log;

    bool Printed(const std::string& line) const
    {
        for (const std::string& text : printed)
            if (text == line)
                return true;
        return false;
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& text : log)
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
    // The value printed after "<key> ", or "" when no such line.
    std::string Value(const std::string& key) const
    {
        for (const std::string& text : printed)
            if (text.compare(0, key.size() + 1, key + " ") == 0)
                return text.substr(key.size() + 1);
        return "";
    }
};

// Runs the scenario in a child process and reads back what it printed; the run ends with the
// scenario (or after `frames` frames), unless it writes a mix. With a frame file the frames are
// drawn and the one presented last before the scenario ended is saved there; otherwise nothing is
// drawn.
RunResult RunScene(const Scenario& scenario, bool damaged = false, const std::string& frameFile = "",
                   int frames = kFrames);

void SetSpecialPotions(Game::GameManager* game, int splash, int stable, int envelop);
// A tile of the world being played: [x, y] at `level`, every other tile bare.
void PlayTile(Game::GameManager* game, int x, int y, int level, int reversiLevel);
// The name of the material the object's renderer draws with (the engine's, not a script's copy).
std::string MaterialName(const char* object);
std::string MaterialNameOf(KestoEngine::GameObject* object);
// A colour of the art's palette (red, green, blue), as the build puts it into the drawings.
std::array<int, 3> PaletteColour(const std::string& name);
// The scene object of that name; null when there is none.
KestoEngine::GameObject* Find(const char* name);
// A new game object of the scene, as scripts make one.
KestoEngine::GameObject* NewObject(const char* name);
// Clicks the scene's button at that object path; false when there is none.
bool Click(const char* path);
std::string Number(double value);
} // namespace ReversiSceneRunTests
