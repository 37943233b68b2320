// libFuzzer driver for the scripted input of headless runs (the shell's "-input" file): any
// text parses or fails with a message, never faults. A good parse gives parts whose events are
// in frame order, within the frame, finger, controller-slot and coordinate bounds, and whose
// waits name something within their frame limits; a failed one gives no parts. The script is
// then played as a run plays it, against a player whose scenes and log lines come at once and
// whose every object is on the screen, and the events reach the host input (typed text and
// keyboard actions the system keyboard, readings the accelerometer).

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Classes/KestoInputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{
// Every wait is met in the frame it opens, every tap finds its object, but for paths naming
// "nothing", so that a failing tap is played too.
struct ReadyWorld : KestoScriptWorld
{
    std::string scene;
    std::string LoadedScene() override { return scene; }
    void WatchLog(const std::string&) override {}
    bool LogLineSeen() override { return true; }
    bool FindTapPoint(const std::string& path, float& x, float& y) override
    {
        x = 10.0f;
        y = 20.0f;
        return path.find("nothing") == std::string::npos;
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KestoInputScript script;
    std::string error;
    if (!ParseKestoInputScript(text, script, error))
    {
        if (!script.Empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    for (size_t p = 0; p < script.parts.size(); ++p)
    {
        const KestoInputScriptPart& part = script.parts[p];
        if (part.waits != (p > 0) || (part.waits && (part.wait.text.empty() || part.wait.frameLimit < 1 ||
                                                     part.wait.frameLimit > kKestoInputScriptMaxFrame)))
            __builtin_trap();
        uint64_t previous = 0;
        for (const KestoScriptedInput& scripted : part.events)
        {
            const HostInputEvent& event = scripted.event;
            // A press may release its key one frame after the last frame a line can name.
            if (scripted.frame < previous || scripted.frame < 1 || scripted.frame > kKestoInputScriptMaxFrame + 1)
                __builtin_trap();
            previous = scripted.frame;
            if (!std::isfinite(event.x) || !std::isfinite(event.y) || !std::isfinite(event.value))
                __builtin_trap();
            if (scripted.action == KestoScriptAction::Tap && scripted.tapPath.empty())
                __builtin_trap();
            if (scripted.action == KestoScriptAction::Input &&
                (event.kind == HostInputEventKind::Key ? event.code <= 0
                                                       : event.id < 0 || event.id > kKestoInputScriptMaxFinger))
                __builtin_trap();
        }
    }
    // Played in its first frames, then in one frame past every frame a line can name, as often
    // as it has parts.
    KestoInputScriptRunner runner(script);
    ReadyWorld world;
    world.scene = script.parts.size() > 1 ? script.parts[1].wait.text : std::string();
    HostInput input;
    uint64_t frame = 0;
    for (; frame < 8 && runner.GetState() == KestoInputScriptRunner::State::Running; ++frame)
        runner.Advance(frame + 1, world, input, 1.0);
    for (size_t round = 0; round <= script.parts.size() && runner.GetState() == KestoInputScriptRunner::State::Running;
         ++round)
        runner.Advance(kKestoInputScriptMaxFrame + 2 + round, world, input, 2.0);
    if (runner.GetState() == KestoInputScriptRunner::State::Failed && runner.Failure().empty())
        __builtin_trap();
    if (input.GetQueuedEventCount() > script.EventCount())
        __builtin_trap();
    input.BeginFrame(3.0);
    return 0;
}
