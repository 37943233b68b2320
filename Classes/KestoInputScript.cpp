#include "Classes/KestoInputScript.h"

#include "Platform/iOS/KeyNames.h"
#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace
{
constexpr float kMaxCoordinate = 1.0e6f;

// The line's words, up to a "#" comment.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos)
        line = line.substr(0, comment);
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size())
    {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& value)
{
    const std::from_chars_result parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    return parsed.ec == std::errc() && parsed.ptr == word.data() + word.size();
}

bool ParseCoordinate(std::string_view word, float& value)
{
    return ParseNumber(word, value) && std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

std::string Quoted(std::string_view word)
{
    return "\"" + std::string(word) + "\"";
}

// Words from `first` up to `end`, joined by single spaces.
std::string JoinWords(const std::vector<std::string_view>& words, size_t first, size_t end)
{
    std::string joined;
    for (size_t i = first; i < end; ++i)
        joined.append(i > first ? " " : "").append(words[i]);
    return joined;
}

// One line's events; an empty message when it is good.
std::string ParseKeyLine(uint64_t frame, const std::vector<std::string_view>& words,
                         std::vector<KestoScriptedInput>& events)
{
    if (words.size() < 4)
        return "\"key\" needs down, up or press and a key name";
    const std::string_view action = words[2];
    if (action != "down" && action != "up" && action != "press")
        return "\"key\" needs down, up or press, not " + Quoted(action);
    // Key names may hold spaces ("left shift").
    const std::string name = JoinWords(words, 3, words.size());
    BuildKeyNameTables();
    const int32_t code = KeyCodeFromName(name);
    if (code == 0)
        return "unknown key name " + Quoted(name);
    KestoScriptedInput scripted;
    scripted.frame = frame;
    scripted.event.kind = HostInputEventKind::Key;
    scripted.event.code = code;
    scripted.event.down = action != "up";
    events.push_back(scripted);
    if (action == "press")
    {
        scripted.frame = frame + 1;
        scripted.event.down = false;
        events.push_back(scripted);
    }
    return std::string();
}

std::string ParseTouchLine(uint64_t frame, const std::vector<std::string_view>& words,
                           std::vector<KestoScriptedInput>& events)
{
    if (words.size() < 4)
        return "\"touch\" needs a finger and down, move, up or cancel";
    KestoScriptedInput scripted;
    scripted.frame = frame;
    if (!ParseNumber(words[2], scripted.event.id) || scripted.event.id < 0 ||
        scripted.event.id > kKestoInputScriptMaxFinger)
        return FormatString("the finger must be a number from 0 to %d, not %s", kKestoInputScriptMaxFinger,
                            Quoted(words[2]).c_str());
    const std::string_view action = words[3];
    size_t coordinates = 0;
    if (action == "down" || action == "move")
    {
        scripted.event.kind = action == "down" ? HostInputEventKind::TouchDown : HostInputEventKind::TouchMove;
        coordinates = 2;
    }
    else if (action == "up")
    {
        scripted.event.kind = HostInputEventKind::TouchUp;
        if (words.size() != 4 && words.size() != 6)
            return "\"touch up\" takes no position or both x and y";
        coordinates = words.size() - 4;
    }
    else if (action == "cancel")
        scripted.event.kind = HostInputEventKind::TouchCancel;
    else
        return "\"touch\" needs down, move, up or cancel, not " + Quoted(action);
    if (words.size() != 4 + coordinates)
        return coordinates == 0 ? "\"touch cancel\" takes nothing more"
                                : "\"touch " + std::string(action) + "\" needs x and y";
    if (coordinates == 2 &&
        (!ParseCoordinate(words[4], scripted.event.x) || !ParseCoordinate(words[5], scripted.event.y)))
        return FormatString("a position needs two numbers within +-%g, not %s %s", kMaxCoordinate,
                            Quoted(words[4]).c_str(), Quoted(words[5]).c_str());
    // An up without a position is marked here and lifts the finger where it last was once the
    // events are in frame order.
    if (scripted.event.kind == HostInputEventKind::TouchUp && coordinates == 0)
        scripted.event.x = scripted.event.y = std::nanf("");
    events.push_back(scripted);
    return std::string();
}

void FillTouchUpPositions(std::vector<KestoScriptedInput>& events)
{
    float lastX[kKestoInputScriptMaxFinger + 1] = {};
    float lastY[kKestoInputScriptMaxFinger + 1] = {};
    for (KestoScriptedInput& scripted : events)
    {
        HostInputEvent& event = scripted.event;
        if (event.kind == HostInputEventKind::TouchUp && std::isnan(event.x))
        {
            event.x = lastX[event.id];
            event.y = lastY[event.id];
        }
        else if (event.kind == HostInputEventKind::TouchDown || event.kind == HostInputEventKind::TouchMove ||
                 event.kind == HostInputEventKind::TouchUp)
        {
            lastX[event.id] = event.x;
            lastY[event.id] = event.y;
        }
    }
}

std::string ParseTextLine(uint64_t frame, const std::vector<std::string_view>& words,
                          std::vector<KestoScriptedInput>& events)
{
    if (words.size() < 3)
        return "\"text\" needs the text typed";
    const std::string text = JoinWords(words, 2, words.size());
    // One event carries up to 31 bytes; a longer text is typed in pieces, never splitting a
    // UTF-8 sequence.
    KestoScriptedInput scripted;
    scripted.frame = frame;
    scripted.event.kind = HostInputEventKind::Text;
    constexpr size_t kPiece = sizeof(scripted.event.text) - 1;
    for (size_t at = 0; at < text.size();)
    {
        size_t length = std::min(kPiece, text.size() - at);
        while (at + length < text.size() && length > 0 && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            --length;
        if (length == 0)
            length = std::min(kPiece, text.size() - at);
        std::fill(std::begin(scripted.event.text), std::end(scripted.event.text), '\0');
        std::copy_n(text.data() + at, length, scripted.event.text);
        events.push_back(scripted);
        at += length;
    }
    return std::string();
}

std::string ParseKeyboardLine(uint64_t frame, const std::vector<std::string_view>& words,
                              std::vector<KestoScriptedInput>& events)
{
    if (words.size() < 3)
        return "\"keyboard\" needs return, done, cancel or move";
    KestoScriptedInput scripted;
    scripted.frame = frame;
    scripted.event.kind = HostInputEventKind::KeyboardAction;
    const std::string_view action = words[2];
    if (action == "return" || action == "done" || action == "cancel")
    {
        if (words.size() != 3)
            return "\"keyboard " + std::string(action) + "\" takes nothing more";
        scripted.event.code = action == "return" ? 0 : action == "done" ? 1 : 2;
    }
    else if (action == "move")
    {
        if (words.size() != 4 || !ParseCoordinate(words[3], scripted.event.value))
            return "\"keyboard move\" needs a y within +-1e+06";
        scripted.event.code = 3;
    }
    else
        return "\"keyboard\" needs return, done, cancel or move, not " + Quoted(action);
    events.push_back(scripted);
    return std::string();
}

std::string ParseControllerLine(uint64_t frame, const std::vector<std::string_view>& words,
                                std::vector<KestoScriptedInput>& events)
{
    if (words.size() < 4)
        return "\"controller\" needs a slot and add, remove, axis, button or pause";
    KestoScriptedInput scripted;
    scripted.frame = frame;
    HostInputEvent& event = scripted.event;
    if (!ParseNumber(words[2], event.id) || event.id < 0 || event.id > kKestoInputScriptMaxController)
        return FormatString("the controller slot must be a number from 0 to %d, not %s", kKestoInputScriptMaxController,
                            Quoted(words[2]).c_str());
    const std::string_view action = words[3];
    if (action == "add")
    {
        if (words.size() > 5 || (words.size() == 5 && words[4] != "standard"))
            return "\"controller add\" takes only \"standard\"";
        event.kind = HostInputEventKind::ControllerAdded;
        event.code = words.size() == 5 ? 1 : 0;
    }
    else if (action == "remove" || action == "pause")
    {
        if (words.size() != 4)
            return "\"controller " + std::string(action) + "\" takes nothing more";
        event.kind = action == "remove" ? HostInputEventKind::ControllerRemoved : HostInputEventKind::ControllerButton;
        event.down = true;
    }
    else if (action == "axis")
    {
        if (words.size() != 6 || !ParseNumber(words[4], event.code) || event.code < 0 || event.code > 3 ||
            !ParseNumber(words[5], event.value) || !std::isfinite(event.value) || std::fabs(event.value) > 1.0f)
            return "\"controller axis\" needs an axis from 0 to 3 and a value from -1 to 1";
        event.kind = HostInputEventKind::ControllerAxis;
    }
    else if (action == "button")
    {
        if (words.size() != 6 || !ParseNumber(words[4], event.code) || event.code < 1 || event.code > 15 ||
            (words[5] != "down" && words[5] != "up" && words[5] != "press"))
            return "\"controller button\" needs a button from 1 to 15 and down, up or press";
        event.kind = HostInputEventKind::ControllerButton;
        event.down = words[5] != "up";
        if (words[5] == "press")
        {
            events.push_back(scripted);
            scripted.frame = frame + 1;
            event.down = false;
        }
    }
    else
        return "\"controller\" needs add, remove, axis, button or pause, not " + Quoted(action);
    events.push_back(scripted);
    return std::string();
}

std::string ParseAccelerationLine(uint64_t frame, const std::vector<std::string_view>& words,
                                  std::vector<KestoScriptedInput>& events)
{
    KestoScriptedInput scripted;
    scripted.frame = frame;
    scripted.event.kind = HostInputEventKind::Acceleration;
    if (words.size() != 5 || !ParseCoordinate(words[2], scripted.event.x) ||
        !ParseCoordinate(words[3], scripted.event.y) || !ParseCoordinate(words[4], scripted.event.value))
        return "\"accel\" needs x, y and z within +-1e+06";
    events.push_back(scripted);
    return std::string();
}

// "tap <path>" (a press in the frame, the release in the next) or "locate <path>" (one line).
std::string ParseObjectLine(uint64_t frame, const std::vector<std::string_view>& words,
                            std::vector<KestoScriptedInput>& events)
{
    if (words.size() < 3)
        return "\"" + std::string(words[1]) + "\" needs the path of an object";
    const bool tap = words[1] == "tap";
    KestoScriptedInput scripted;
    scripted.frame = frame;
    scripted.action = tap ? KestoScriptAction::Tap : KestoScriptAction::Locate;
    scripted.tapPath = JoinWords(words, 2, words.size());
    scripted.event.kind = HostInputEventKind::TouchDown;
    events.push_back(scripted);
    if (tap)
    {
        scripted.frame = frame + 1;
        scripted.event.kind = HostInputEventKind::TouchUp;
        events.push_back(scripted);
    }
    return std::string();
}

std::string ParseLine(const std::vector<std::string_view>& words, std::vector<KestoScriptedInput>& events)
{
    uint64_t frame = 0;
    if (!ParseNumber(words[0], frame) || frame < 1 || frame > kKestoInputScriptMaxFrame)
        return FormatString("a line starts with a frame number from 1 to %llu, not %s",
                            static_cast<unsigned long long>(kKestoInputScriptMaxFrame), Quoted(words[0]).c_str());
    if (words.size() < 2)
        return "a frame number needs an event (key, touch, text, keyboard, controller, accel, tap, locate, background or quit)";
    if (words[1] == "key")
        return ParseKeyLine(frame, words, events);
    if (words[1] == "touch")
        return ParseTouchLine(frame, words, events);
    if (words[1] == "text")
        return ParseTextLine(frame, words, events);
    if (words[1] == "keyboard")
        return ParseKeyboardLine(frame, words, events);
    if (words[1] == "controller")
        return ParseControllerLine(frame, words, events);
    if (words[1] == "accel")
        return ParseAccelerationLine(frame, words, events);
    if (words[1] == "tap" || words[1] == "locate")
        return ParseObjectLine(frame, words, events);
    if (words[1] == "quit" || words[1] == "background")
    {
        if (words.size() != 2)
            return "\"" + std::string(words[1]) + "\" takes nothing more";
        KestoScriptedInput scripted;
        scripted.frame = frame;
        scripted.action = words[1] == "quit" ? KestoScriptAction::Quit : KestoScriptAction::Background;
        events.push_back(scripted);
        return std::string();
    }
    return "unknown event " + Quoted(words[1]) + " (key, touch, text, keyboard, controller, accel, tap, locate, background or quit)";
}

std::string ParseWaitLine(const std::vector<std::string_view>& words, KestoScriptWait& wait)
{
    if (words.size() < 3 || (words[1] != "scene" && words[1] != "log" && words[1] != "object"))
        return "\"wait\" needs scene and a scene name, log and a text, or object and a path";
    wait.kind = words[1] == "scene" ? KestoScriptWait::Kind::Scene
                : words[1] == "log" ? KestoScriptWait::Kind::LogLine
                                    : KestoScriptWait::Kind::Object;
    size_t end = words.size();
    wait.frameLimit = kKestoInputScriptDefaultWaitFrames;
    if (words.size() >= 5 && words[words.size() - 2] == "within")
    {
        if (!ParseNumber(words.back(), wait.frameLimit) || wait.frameLimit < 1 ||
            wait.frameLimit > kKestoInputScriptMaxFrame)
            return FormatString("\"within\" needs a number of frames from 1 to %llu, not %s",
                                static_cast<unsigned long long>(kKestoInputScriptMaxFrame), Quoted(words.back()).c_str());
        end -= 2;
    }
    wait.text = JoinWords(words, 2, end);
    return std::string();
}
} // namespace

std::string KestoScriptWait::Describe() const
{
    const char* what = kind == Kind::Scene ? "scene" : kind == Kind::LogLine ? "log" : "object";
    return FormatString("wait %s %s (line %zu)", what, text.c_str(), line);
}

size_t KestoInputScript::EventCount() const
{
    size_t count = 0;
    for (const KestoInputScriptPart& part : parts)
        count += part.events.size();
    return count;
}

bool ParseKestoInputScript(std::string_view text, KestoInputScript& script, std::string& error)
{
    script.parts.clear();
    error.clear();
    if (text.size() > kKestoInputScriptMaxBytes)
    {
        error = FormatString("more than %zu bytes", kKestoInputScriptMaxBytes);
        return false;
    }
    KestoInputScript read;
    read.parts.emplace_back();
    size_t lineNumber = 0;
    size_t at = 0;
    while (at < text.size())
    {
        ++lineNumber;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::vector<std::string_view> words = SplitWords(text.substr(at, end - at));
        at = end + 1;
        if (words.empty())
            continue;
        std::string message;
        if (words[0] == "wait")
        {
            KestoInputScriptPart part;
            part.waits = true;
            part.wait.line = lineNumber;
            message = ParseWaitLine(words, part.wait);
            read.parts.push_back(std::move(part));
        }
        else
        {
            std::vector<KestoScriptedInput>& events = read.parts.back().events;
            const size_t first = events.size();
            message = ParseLine(words, events);
            for (size_t i = first; i < events.size(); ++i)
                events[i].line = lineNumber;
        }
        if (!message.empty())
        {
            error = FormatString("line %zu: %s", lineNumber, message.c_str());
            return false;
        }
    }
    for (KestoInputScriptPart& part : read.parts)
    {
        std::stable_sort(part.events.begin(), part.events.end(),
                         [](const KestoScriptedInput& a, const KestoScriptedInput& b) { return a.frame < b.frame; });
        FillTouchUpPositions(part.events);
    }
    // A script of no lines plays nothing.
    if (read.parts.size() > 1 || !read.parts[0].events.empty())
        script = std::move(read);
    return true;
}

bool LoadKestoInputScript(const std::string& path, KestoInputScript& script, std::string& error)
{
    std::string text;
    if (!ReadFileToString(text, path))
    {
        script.parts.clear();
        error = FormatString("cannot read the input script \"%s\"", path.c_str());
        return false;
    }
    if (!ParseKestoInputScript(text, script, error))
    {
        error = FormatString("input script \"%s\", %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool KestoInputScriptRunner::InjectDue(uint64_t frame, KestoScriptWorld& world, HostInput& input, double now)
{
    const KestoInputScriptPart& part = m_Script.parts[m_Part];
    const uint64_t relative = frame - m_Anchor + 1;
    for (; m_Next < part.events.size() && part.events[m_Next].frame <= relative; ++m_Next)
    {
        const KestoScriptedInput& scripted = part.events[m_Next];
        if (scripted.action == KestoScriptAction::Quit)
        {
            m_State = State::Quit;
            return false;
        }
        if (scripted.action == KestoScriptAction::Background)
        {
            m_BackgroundAsked = true;
            continue;
        }
        if (scripted.action == KestoScriptAction::Locate)
        {
            float x = 0.0f, y = 0.0f;
            if (!world.FindTapPoint(scripted.tapPath, x, y))
            {
                m_State = State::Failed;
                m_Failure = FormatString("line %zu: locate \"%s\" names no object", scripted.line, scripted.tapPath.c_str());
                return false;
            }
            const std::string found = FormatString("-input: locate %s at %.0f %.0f", scripted.tapPath.c_str(), x, y);
            ReportLogMessage(found.c_str(), 0, "", 0, kLogModeLog | kLogModeNoStackTrace, 0);
            continue;
        }
        HostInputEvent event = scripted.event;
        if (scripted.action == KestoScriptAction::Tap)
        {
            // The press finds its object when it is due; the release lets go where it pressed.
            if (event.kind == HostInputEventKind::TouchDown && !world.FindTapPoint(scripted.tapPath, m_TapX, m_TapY))
            {
                m_State = State::Failed;
                m_Failure = FormatString("line %zu: tap \"%s\" names no object", scripted.line, scripted.tapPath.c_str());
                return false;
            }
            event.id = 0;
            event.x = m_TapX;
            event.y = m_TapY;
        }
        event.time = now;
        input.Inject(event);
    }
    return true;
}

KestoInputScriptRunner::State KestoInputScriptRunner::Advance(uint64_t frame, KestoScriptWorld& world, HostInput& input,
                                                              double now)
{
    while (m_State == State::Running && m_Part < m_Script.parts.size())
    {
        const KestoInputScriptPart& part = m_Script.parts[m_Part];
        if (m_Anchor == 0)
        {
            // The wait: watching from the frame it opened, met when what it names is there.
            if (m_WaitStart == 0)
            {
                m_WaitStart = frame;
                if (part.wait.kind == KestoScriptWait::Kind::LogLine)
                    world.WatchLog(part.wait.text);
            }
            float x = 0.0f, y = 0.0f;
            const bool met = part.wait.kind == KestoScriptWait::Kind::Scene     ? world.LoadedScene() == part.wait.text
                             : part.wait.kind == KestoScriptWait::Kind::LogLine ? world.LogLineSeen()
                                                                                : world.FindTapPoint(part.wait.text, x, y);
            if (!met)
            {
                if (frame - m_WaitStart >= part.wait.frameLimit)
                {
                    m_State = State::Failed;
                    m_Failure = FormatString("%s was not met within %llu frames", part.wait.Describe().c_str(),
                                             static_cast<unsigned long long>(part.wait.frameLimit));
                }
                return m_State;
            }
            m_Anchor = frame;
        }
        if (!InjectDue(frame, world, input, now) || m_Next < part.events.size())
            return m_State;
        // This part is done: the next one's wait opens now.
        ++m_Part;
        m_Next = 0;
        m_Anchor = 0;
        m_WaitStart = 0;
    }
    if (m_State == State::Running)
        m_State = State::Done;
    return m_State;
}

std::string KestoInputScriptRunner::Unmet() const
{
    if (m_State == State::Done || m_State == State::Quit)
        return std::string();
    for (size_t part = m_Part; part < m_Script.parts.size(); ++part)
        if (m_Script.parts[part].waits && (part > m_Part || m_Anchor == 0))
            return m_Script.parts[part].wait.Describe();
    return std::string();
}
