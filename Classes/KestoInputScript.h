#pragma once

#include "Kits/Host/HostInput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Scripted input for runs without a window: the events a user would make, each for the start
// of a numbered frame (1 is the first frame the player runs). They go into the host input
// queue as the window's events do, so the engine sees them the ordinary way.
//
// One event per line; "#" starts a comment, blank lines are skipped:
//   <frame> key down|up|press <key name>          press: down in the frame, up in the next
//   <frame> touch <finger> down|move <x> <y>
//   <frame> touch <finger> up [<x> <y>]
//   <frame> touch <finger> cancel
//   <frame> text <text>                           typed on the on-screen keyboard
//   <frame> keyboard return|done|cancel           Return, or a toolbar's Done or Cancel
//   <frame> keyboard move <y>                     the keyboard's top moves to window y
//   <frame> controller <slot> add [standard]      a pad joins (extended unless standard)
//   <frame> controller <slot> remove
//   <frame> controller <slot> axis <axis> <value>
//   <frame> controller <slot> button <button> down|up|press
//   <frame> controller <slot> pause               a press of the start button
//   <frame> accel <x> <y> <z>                     the accelerometer reads this from now on
// Key names are the input manager's ("space", "a", "left shift", "up"); touch positions are
// screen pixels from the bottom left; typed text is the rest of the line, words joined by
// single spaces.
struct KestoScriptedInput
{
    uint64_t frame = 0;
    HostInputEvent event;
};

constexpr uint64_t kKestoInputScriptMaxFrame = 1000000000;
constexpr int32_t kKestoInputScriptMaxFinger = 31;
constexpr size_t kKestoInputScriptMaxBytes = 1 << 20;
constexpr int32_t kKestoInputScriptMaxController = 10;

// The events in frame order (lines of the same frame keep their order). False with a message
// naming the line on the first bad line; the events are then left empty.
bool ParseKestoInputScript(std::string_view text, std::vector<KestoScriptedInput>& events, std::string& error);
// The same for a file; the message names the file.
bool LoadKestoInputScript(const std::string& path, std::vector<KestoScriptedInput>& events, std::string& error);

// Queues the events from `next` on whose frame is at most `frame` (a frame that never ran
// does not lose its events), stamped with `now`, and moves `next` past them.
void InjectScriptedInput(const std::vector<KestoScriptedInput>& events, size_t& next, uint64_t frame,
                         HostInput& input, double now);
