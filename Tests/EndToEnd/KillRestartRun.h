#pragma once
// The player program as a child process that a test kills with SIGKILL at a seeded moment, the
// way a phone's battery or the system ends a game: after its Nth presented frame, or just after
// its Nth save, classification post, slide download or scene change. The moment is watched from
// outside, as nothing inside the game may know it is coming: the console lines the child writes
// (flushed line by line) and the save file it renames into place.
#include "Tests/EndToEnd/JourneyRun.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace EndToEnd
{
enum class KillMomentKind
{
    Frame,
    Save,
    Post,
    Download,
    SceneChange,
};

struct KillMoment
{
    KillMomentKind kind = KillMomentKind::Frame;
    // The moment is the count-th event of its kind in the run, from 1.
    int count = 1;
};

constexpr size_t kKillMomentKinds = 5;
// How many events of each kind (in the order of KillMomentKind) a run made.
using MomentCounts = std::array<int, kKillMomentKinds>;

// A moment drawn from the generator: a kind the reference run reached, a count within its reach.
KillMoment DrawKillMoment(std::mt19937_64& random, const MomentCounts& reach);
// "the 3rd scene change" and the like, for failure messages and the printed seed.
std::string DescribeKillMoment(const KillMoment& moment);

// What a watched run did: its end (the log, the status, 128 + 9 when killed) and its events.
struct WatchedRun
{
    JourneyRunResult result;
    // Whether the moment came and the run was killed at it.
    bool killed = false;
    // The events the run made until it ended or was killed.
    MomentCounts counts{};
    std::string error;
};

// Called with each line the run writes to its console as it comes, for a test that acts on the
// world outside the game at a moment of the run (the stand-in going offline); true kills the run
// there.
using ConsoleLineHook = std::function<bool(const std::string& line)>;

// A later start's way to the world map: "Start", its play button, the story's chapter when one is
// due (from 1; 0 for none), "World"; then the lines of `then`.
std::string BackToTheWorld(const std::string& then, int chapter = 0);

// One start of the player on the folder with the script (see JourneyPlayer), killed at the moment
// when one is given and it comes; otherwise to its end.
WatchedRun PlayWatched(const JourneyStage& stage, const std::string& home, const std::string& name,
                       const std::string& script, const std::optional<KillMoment>& moment,
                       const ConsoleLineHook& hook = {});
} // namespace EndToEnd
