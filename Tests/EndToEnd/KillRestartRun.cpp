#include "Tests/EndToEnd/KillRestartRun.h"

#include "Tests/EndToEnd/Journey.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace EndToEnd
{
namespace
{
// The journey's whole length on a loaded machine, at most.
constexpr int kMostMilliseconds = 240000;

struct MomentKindInfo
{
    KillMomentKind kind;
    const char* name;
    // The console text each event of the kind writes; none for a save, seen as the save file's
    // rename.
    const char* line;
};

constexpr std::array<MomentKindInfo, kKillMomentKinds> kMomentKinds = {{
    {KillMomentKind::Frame, "presented frame", "draw calls, "},
    {KillMomentKind::Save, "save", nullptr},
    {KillMomentKind::Post, "classification post", "PostClassification successful."},
    {KillMomentKind::Download, "slide download", "DownloadSlide successful. (buffer index"},
    {KillMomentKind::SceneChange, "scene change", "[Scene] Previous: "},
}};

const MomentKindInfo& InfoOf(KillMomentKind kind)
{
    for (const MomentKindInfo& info : kMomentKinds)
        if (info.kind == kind)
            return info;
    return kMomentKinds[0];
}

std::string Ordinal(int count)
{
    const int tens = count % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : count % 10 == 1         ? "st"
                         : count % 10 == 2         ? "nd"
                         : count % 10 == 3         ? "rd"
                                                   : "th";
    return std::to_string(count) + suffix;
}

// Counts the events of every kind as the child makes them.
class MomentWatch
{
public:
    MomentWatch(const std::string& home, const std::string& console, const ConsoleLineHook& hook)
        : m_Console(console), m_Hook(hook)
    {
        m_Notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_Notify < 0)
            return;
        inotify_add_watch(m_Notify, (home + "/Documents").c_str(), IN_MOVED_TO);
        inotify_add_watch(m_Notify, std::filesystem::path(console).parent_path().c_str(), IN_MODIFY | IN_CREATE);
    }
    ~MomentWatch()
    {
        if (m_Notify >= 0)
            close(m_Notify);
    }
    MomentWatch(const MomentWatch&) = delete;
    MomentWatch& operator=(const MomentWatch&) = delete;

    // Waits at most the time for something to change, then counts what came.
    void Look(int milliseconds)
    {
        pollfd watch = {m_Notify, POLLIN, 0};
        if (m_Notify >= 0)
            poll(&watch, 1, milliseconds);
        std::array<char, 4096> events{};
        ssize_t length = 0;
        while (m_Notify >= 0 && (length = read(m_Notify, events.data(), events.size())) > 0)
            for (ssize_t at = 0; at < length;)
            {
                const inotify_event* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                // The store writes a temporary file and renames it over the save.
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && std::string(event->name) == "PlayerPrefs.txt")
                    ++m_Counts[static_cast<size_t>(KillMomentKind::Save)];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        CountNewLines();
    }
    bool Reached(const KillMoment& moment) const { return m_Counts[static_cast<size_t>(moment.kind)] >= moment.count; }
    bool HookAsksKill() const { return m_HookAsksKill; }
    const MomentCounts& Counts() const { return m_Counts; }

private:
    void CountNewLines()
    {
        std::ifstream file(m_Console, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(m_Read));
        for (std::string line; std::getline(file, line);)
        {
            // A line still being written is read again whole next time.
            if (file.eof())
                break;
            m_Read += line.size() + 1;
            m_HookAsksKill = m_HookAsksKill || (m_Hook && m_Hook(line));
            for (size_t kind = 0; kind < kMomentKinds.size(); ++kind)
                if (kMomentKinds[kind].line != nullptr && line.find(kMomentKinds[kind].line) != std::string::npos)
                    ++m_Counts[kind];
        }
    }

    std::string m_Console;
    ConsoleLineHook m_Hook;
    bool m_HookAsksKill = false;
    int m_Notify = -1;
    size_t m_Read = 0;
    MomentCounts m_Counts{};
};
} // namespace

KillMoment DrawKillMoment(std::mt19937_64& random, const MomentCounts& reach)
{
    std::vector<size_t> reached;
    for (size_t kind = 0; kind < reach.size(); ++kind)
        if (reach[kind] > 0)
            reached.push_back(kind);
    if (reached.empty())
        return KillMoment{};
    const size_t kind = reached[random() % reached.size()];
    return KillMoment{kMomentKinds[kind].kind, 1 + static_cast<int>(random() % static_cast<uint64_t>(reach[kind]))};
}

std::string DescribeKillMoment(const KillMoment& moment)
{
    return "just after the " + Ordinal(moment.count) + " " + InfoOf(moment.kind).name;
}

std::string BackToTheWorld(const std::string& then, int chapter)
{
    return std::string("wait scene Start within 1000\n"
                       "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 2000\n"
                       "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n") +
           (chapter > 0 ? StoryChapter(chapter) : std::string("wait scene World within 2000\n")) + then;
}

WatchedRun PlayWatched(const JourneyStage& stage, const std::string& home, const std::string& name,
                       const std::string& script, const std::optional<KillMoment>& moment, const ConsoleLineHook& hook)
{
    WatchedRun watched;
    // The save's folder is watched from the start, before the game makes it.
    std::filesystem::create_directories(home + "/Documents");
    JourneyPlayer player;
    // Each presented frame writes a line: the frames are counted as the other events are.
    if (!player.Start(stage, home, name, script, {"-framestats"}, watched.error))
        return watched;
    MomentWatch watch(home, player.LogPath(), hook);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMostMilliseconds);
    while (player.Poll(0) < 0 && std::chrono::steady_clock::now() < deadline)
    {
        watch.Look(20);
        if ((moment && watch.Reached(*moment)) || watch.HookAsksKill())
        {
            player.Kill();
            break;
        }
    }
    watched.result = player.Wait(kMostMilliseconds);
    watch.Look(0);
    watched.counts = watch.Counts();
    // A run that ended by itself just before keeps its own status.
    watched.killed = watched.result.status == 128 + SIGKILL;
    if (watched.result.status < 0)
        watched.error = "the run did not end in time";
    return watched;
}
} // namespace EndToEnd
