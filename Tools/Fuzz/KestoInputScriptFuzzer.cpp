// libFuzzer driver for the scripted input of headless runs (the shell's "-input" file): any
// text parses or fails with a message, never faults. A good parse gives events in frame order,
// within the frame, finger, controller-slot and coordinate bounds; a failed one gives no
// events. The events are then applied as a frame applies them (typed text and keyboard actions
// reach the system keyboard, readings the accelerometer).

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Classes/KestoInputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<KestoScriptedInput> events;
    std::string error;
    if (!ParseKestoInputScript(text, events, error))
    {
        if (!events.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    uint64_t previous = 0;
    for (const KestoScriptedInput& scripted : events)
    {
        const HostInputEvent& event = scripted.event;
        // A press may release its key one frame after the last frame a line can name.
        if (scripted.frame < previous || scripted.frame < 1 || scripted.frame > kKestoInputScriptMaxFrame + 1)
            __builtin_trap();
        previous = scripted.frame;
        if (!std::isfinite(event.x) || !std::isfinite(event.y) || !std::isfinite(event.value))
            __builtin_trap();
        if (event.kind == HostInputEventKind::Key ? event.code <= 0
                                                  : event.id < 0 || event.id > kKestoInputScriptMaxFinger)
            __builtin_trap();
    }
    HostInput input;
    size_t next = 0;
    InjectScriptedInput(events, next, kKestoInputScriptMaxFrame + 1, input, 1.0);
    if (next != events.size() || input.GetQueuedEventCount() != events.size())
        __builtin_trap();
    input.BeginFrame(2.0);
    return 0;
}
