#pragma once
// The player program as a child process that a test kills with SIGKILL at a seeded moment, the
// way a phone's battery or the system ends a game: after its Nth presented frame, or just after
// its Nth save, classification post, slide download or scene change. The moment is watched from
// outside, as nothing inside the game may know it is coming: the console lines the child writes
// (flushed line by line) and the save file it renames into place.
#include <array>
#include <cstdint>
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

struct PlayerRun
{
    std::string program;
    std::string application;
    // The device's data folder (the game's save in its "Documents").
    std::string home;
    std::string script;
    // Where the child's console goes.
    std::string console;
    std::vector<std::string> extraArguments;
};

struct PlayerRunOutcome
{
    // The exit status (128 + signal when killed), -1 when the run did not end in time.
    int status = -1;
    // Whether the moment came and the run was killed at it.
    bool killed = false;
    // The events the run made until it ended or was killed.
    MomentCounts counts{};
    std::string error;
};

// Runs the player headless on the pinned clock with the script; without a moment to its end.
PlayerRunOutcome RunPlayer(const PlayerRun& run, const std::optional<KillMoment>& moment, int timeoutMilliseconds);
} // namespace EndToEnd
