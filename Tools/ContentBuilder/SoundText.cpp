#include "Tools/ContentBuilder/SoundText.h"

#include "Tools/ContentBuilder/SceneText.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace Content
{
namespace
{
// A clip longer than this is no effect or loop of this game; it keeps a mistyped length from
// asking for gigabytes.
constexpr float kLongestClipSeconds = 60.0f;
constexpr float kLowestPitch = 16.0f, kHighestPitch = 20000.0f;
constexpr float kLoudestGain = 4.0f;

const std::pair<const char*, SoundVoice> kVoices[] = {
    {"marimba", SoundVoice::Marimba}, {"bell", SoundVoice::Bell},     {"pluck", SoundVoice::Pluck},
    {"pop", SoundVoice::Pop},         {"pad", SoundVoice::Pad},       {"bass", SoundVoice::Bass},
    {"chirp", SoundVoice::Chirp},     {"grunt", SoundVoice::Grunt},   {"whoosh", SoundVoice::Whoosh},
    {"splash", SoundVoice::Splash},   {"rumble", SoundVoice::Rumble}, {"kick", SoundVoice::Kick},
    {"shaker", SoundVoice::Shaker},   {"tone", SoundVoice::Tone},
};

bool ParseNumber(const std::string& word, float& value)
{
    const char* end = word.data() + word.size();
    const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
    return !word.empty() && parsed.ec == std::errc() && parsed.ptr == end && std::isfinite(value);
}

bool ParseVoice(const std::string& word, SoundVoice& voice)
{
    for (const auto& [name, value] : kVoices)
        if (word == name)
        {
            voice = value;
            return true;
        }
    return false;
}

// Pitches joined by "+".
bool ParseChord(const std::string& word, std::vector<float>& pitches)
{
    pitches.clear();
    size_t begin = 0;
    while (begin <= word.size())
    {
        const size_t plus = word.find('+', begin);
        const std::string part = word.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
        float hertz = 0.0f;
        if (!ParsePitch(part, hertz))
            return false;
        pitches.push_back(hertz);
        if (plus == std::string::npos)
            break;
        begin = plus + 1;
    }
    return !pitches.empty();
}

class Reader
{
public:
    // Clips read before, from other files, keep their paths.
    explicit Reader(std::vector<SoundClipSource>& clips) : m_FirstClip(clips.size()), m_Clips(clips)
    {
        for (const SoundClipSource& clip : clips)
            m_Paths.insert(clip.path);
    }

    // The problem of one statement, empty when it reads.
    std::string Statement(const std::vector<std::string>& words, int32_t line)
    {
        const std::string& word = words[0];
        if (word == "sound" || word == "loop")
            return Clip(words, line);
        if (m_Clips.empty() || m_Clips.size() == m_FirstClip)
            return "\"" + word + "\" before any sound or loop";
        SoundClipSource& clip = m_Clips.back();
        if (word == "echo")
        {
            if (words.size() != 3 || !ParseNumber(words[1], clip.echoDelay) || !ParseNumber(words[2], clip.echoFeedback) ||
                clip.echoDelay <= 0.0f || clip.echoDelay > 2.0f || clip.echoFeedback < 0.0f || clip.echoFeedback > 0.7f)
                return "an echo is \"echo <delay from 0 to 2 seconds> <feedback from 0 to 0.7>\"";
            return {};
        }
        if (word == "note")
            return Note(clip, words, line);
        if (word == "line")
            return Line(clip, words, line);
        return "unknown statement \"" + word + "\"";
    }

private:
    size_t m_FirstClip;

    std::string Clip(const std::vector<std::string>& words, int32_t line)
    {
        SoundClipSource clip;
        clip.line = line;
        clip.loop = words[0] == "loop";
        const size_t wanted = clip.loop ? 4 : 3;
        clip.positional = words.size() == wanted + 1 && words.back() == "3d";
        if (words.size() != wanted + (clip.positional ? 1 : 0) || words[1].empty())
            return clip.loop ? "a loop is \"loop <path> <tempo> <beats> [3d]\""
                             : "a sound is \"sound <path> <seconds> [3d]\"";
        clip.path = words[1];
        if (clip.loop)
        {
            if (!ParseNumber(words[2], clip.tempo) || clip.tempo < 20.0f || clip.tempo > 300.0f)
                return "loop \"" + clip.path + "\" needs a tempo from 20 to 300 beats a minute";
            if (!ParseNumber(words[3], clip.beats))
                return "loop \"" + clip.path + "\" needs a length in beats";
        }
        else if (!ParseNumber(words[2], clip.beats))
            return "sound \"" + clip.path + "\" needs a length in seconds";
        if (!(clip.beats > 0.0f) || clip.Seconds() > kLongestClipSeconds)
            return "\"" + clip.path + "\" must last more than 0 and at most 60 seconds";
        if (!m_Paths.insert(clip.path).second)
            return "duplicate sound path \"" + clip.path + "\"";
        m_Clips.push_back(std::move(clip));
        return {};
    }

    // The note's checks against its clip.
    static std::string Check(const SoundClipSource& clip, const SoundNote& note)
    {
        if (!(note.start >= 0.0f) || !(note.length > 0.0f) || note.start >= clip.beats)
            return "a note must start inside its clip and last more than 0 beats";
        if (note.length > clip.beats * 4.0f)
            return "a note rings at most four times as long as its clip";
        if (!(note.gain > 0.0f) || note.gain > kLoudestGain)
            return "a note's gain is above 0 and at most 4";
        if (note.glideTo != 0.0f && note.pitches.size() != 1)
            return "only a single pitch glides";
        return {};
    }

    std::string Note(SoundClipSource& clip, const std::vector<std::string>& words, int32_t line)
    {
        SoundNote note;
        note.line = line;
        const bool glides = words.size() == 8 && words[6] == "to";
        if ((words.size() != 6 && !glides) || !ParseVoice(words[1], note.voice) || !ParseChord(words[2], note.pitches) ||
            !ParseNumber(words[3], note.start) || !ParseNumber(words[4], note.length) ||
            !ParseNumber(words[5], note.gain) || (glides && !ParsePitch(words[7], note.glideTo)))
            return "a note is \"note <voice> <pitch>[+<pitch>...] <beat> <beats> <gain> [to <pitch>]\"";
        std::string problem = Check(clip, note);
        if (problem.empty())
            clip.notes.push_back(std::move(note));
        return problem;
    }

    std::string Line(SoundClipSource& clip, const std::vector<std::string>& words, int32_t line)
    {
        SoundVoice voice;
        float from = 0.0f, step = 0.0f, ring = 0.0f, gain = 0.0f;
        // "<step>:<ring>" lets each note ring longer than the step to the next.
        const size_t colon = words.size() > 3 ? words[3].find(':') : std::string::npos;
        const bool rings = colon != std::string::npos && ParseNumber(words[3].substr(colon + 1), ring);
        if (words.size() < 6 || !ParseVoice(words[1], voice) || !ParseNumber(words[2], from) ||
            !ParseNumber(words[3].substr(0, colon), step) || !ParseNumber(words[4], gain) || !(step > 0.0f) ||
            (colon != std::string::npos && !rings))
            return "a line is \"line <voice> <first beat> <step in beats>[:<ring in beats>] <gain> <note or - or _>...\"";
        if (!rings)
            ring = step;
        SoundNote* last = nullptr;
        for (size_t i = 5; i < words.size(); ++i)
        {
            const float at = from + step * static_cast<float>(i - 5);
            if (words[i] == "-")
            {
                last = nullptr;
                continue;
            }
            if (words[i] == "_")
            {
                if (last == nullptr)
                    return "\"_\" holds no note";
                last->length += step;
                if (std::string problem = Check(clip, *last); !problem.empty())
                    return problem;
                continue;
            }
            SoundNote note;
            note.voice = voice;
            note.start = at;
            note.length = ring;
            note.gain = gain;
            note.line = line;
            if (!ParseChord(words[i], note.pitches))
                return "\"" + words[i] + "\" is no pitch, chord, \"-\" or \"_\"";
            if (std::string problem = Check(clip, note); !problem.empty())
                return problem;
            clip.notes.push_back(std::move(note));
            last = &clip.notes.back();
        }
        return {};
    }

    std::vector<SoundClipSource>& m_Clips;
    std::set<std::string> m_Paths;
};
} // namespace

bool ParsePitch(const std::string& word, float& hertz)
{
    if (word.empty())
        return false;
    if (std::isdigit(static_cast<unsigned char>(word[0])))
        return ParseNumber(word, hertz) && hertz >= kLowestPitch && hertz <= kHighestPitch;
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (word[0] < 'A' || word[0] > 'G')
        return false;
    int semitone = kSemitones[word[0] - 'A'];
    size_t at = 1;
    if (at < word.size() && (word[at] == '#' || word[at] == 'b'))
        semitone += word[at++] == '#' ? 1 : -1;
    int octave = 0;
    const char* end = word.data() + word.size();
    if (at >= word.size() || std::from_chars(word.data() + at, end, octave).ptr != end || octave < 0 || octave > 9)
        return false;
    const int midi = 12 * (octave + 1) + semitone;
    hertz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    return hertz >= kLowestPitch && hertz <= kHighestPitch;
}

bool ReadSoundText(const std::string& text, const std::string& fileName, std::vector<SoundClipSource>& clips,
                   std::string& error)
{
    Reader reader(clips);
    return ForEachSceneStatement(text, fileName, error,
                                 [&](const std::vector<std::string>& words, int32_t line, std::string& problem) {
                                     problem = reader.Statement(words, line);
                                 });
}
} // namespace Content
