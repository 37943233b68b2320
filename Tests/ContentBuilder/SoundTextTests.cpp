// The game's sounds from their scores: the score text read into notes (and refused with its file
// and line), the synthesiser's voices at their pitches, loops without a seam, and the clips'
// Ogg Vorbis stream written the same on every build and read back as it was written.
#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SoundClipWriter.h"
#include "Tools/ContentBuilder/SoundText.h"
#include "Tools/ContentBuilder/Synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ContentBuilderTests
{
using namespace Content;

namespace
{
SoundClipSource ReadOne(const std::string& text)
{
    std::vector<SoundClipSource> clips;
    std::string error;
    EXPECT_TRUE(ReadSoundText(text, "test.sound", clips, error)) << error;
    return clips.empty() ? SoundClipSource() : clips.front();
}

// The pitch of a tone from its rising zero crossings.
float CrossingPitch(const std::vector<float>& samples, size_t first, size_t count)
{
    int crossings = 0;
    for (size_t i = first + 1; i < first + count && i < samples.size(); ++i)
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    return crossings * static_cast<float>(kSoundRate) / static_cast<float>(count);
}
} // namespace

TEST(SoundText, ReadsClipsWithTheirNotesLinesHeldNotesAndEchoes)
{
    const SoundClipSource loop = ReadOne("loop \"Music/Test\" 120 8\n"
                                         "line bass 0 1:2 0.5 C2 - G2 _ Bb1+F2\n"
                                         "note bell A4 1.5 0.5 0.25 to A5\n"
                                         "echo 0.25 0.3\n");
    EXPECT_EQ(loop.path, "Music/Test");
    EXPECT_TRUE(loop.loop);
    EXPECT_FLOAT_EQ(loop.Seconds(), 4.0f);
    EXPECT_FLOAT_EQ(loop.echoDelay, 0.25f);
    ASSERT_EQ(loop.notes.size(), 4u);
    // C2 rings two beats; the rest skips beat 1; "_" holds G2 a step longer; a chord of two.
    EXPECT_FLOAT_EQ(loop.notes[0].start, 0.0f);
    EXPECT_FLOAT_EQ(loop.notes[0].length, 2.0f);
    EXPECT_NEAR(loop.notes[0].pitches[0], 65.41f, 0.01f);
    EXPECT_FLOAT_EQ(loop.notes[1].start, 2.0f);
    EXPECT_FLOAT_EQ(loop.notes[1].length, 3.0f);
    EXPECT_EQ(loop.notes[2].pitches.size(), 2u);
    EXPECT_FLOAT_EQ(loop.notes[3].glideTo, 880.0f);
    EXPECT_EQ(loop.notes[3].voice, SoundVoice::Bell);
}

TEST(SoundText, PitchesAreNoteNamesOrHertz)
{
    struct Case
    {
        const char* word;
        float hertz; // 0: refused
    };
    const Case cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"Bb3", 233.08f}, {"C#5", 554.37f}, {"A0", 27.5f},
                          {"8000", 8000.0f}, {"H4", 0.0f}, {"A", 0.0f}, {"A10", 0.0f}, {"5", 0.0f}, {"30000", 0.0f}};
    for (const Case& entry : cases)
    {
        float hertz = 0.0f;
        EXPECT_EQ(ParsePitch(entry.word, hertz), entry.hertz > 0.0f) << entry.word;
        if (entry.hertz > 0.0f)
            EXPECT_NEAR(hertz, entry.hertz, 0.01f) << entry.word;
    }
}

TEST(SoundText, RefusesEveryBadStatementNamingTheFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"note bell A4 0 1 1\n", "bad.sound:1: \"note\" before any sound or loop"},
        {"sound \"S\" 0\n", "bad.sound:1: \"S\" must last more than 0 and at most 60 seconds"},
        {"sound \"S\" 61\n", "bad.sound:1: \"S\" must last more than 0 and at most 60 seconds"},
        {"loop \"L\" 500 4\n", "bad.sound:1: loop \"L\" needs a tempo from 20 to 300 beats a minute"},
        {"sound \"S\" 1\nsound \"S\" 1\n", "bad.sound:2: duplicate sound path \"S\""},
        {"sound \"S\" 1\nnote harp A4 0 1 1\n",
         "bad.sound:2: a note is \"note <voice> <pitch>[+<pitch>...] <beat> <beats> <gain> [to <pitch>]\""},
        {"sound \"S\" 1\nnote bell A4 2 1 1\n", "bad.sound:2: a note must start inside its clip and last more than 0 beats"},
        {"sound \"S\" 1\nnote bell A4 0 1 5\n", "bad.sound:2: a note's gain is above 0 and at most 4"},
        {"sound \"S\" 1\nnote bell A4+C5 0 1 1 to A5\n", "bad.sound:2: only a single pitch glides"},
        {"sound \"S\" 1\nline bell 0 0.5 1 _ A4\n", "bad.sound:2: \"_\" holds no note"},
        {"sound \"S\" 1\nline bell 0 0.5 1 A4 Q4\n", "bad.sound:2: \"Q4\" is no pitch, chord, \"-\" or \"_\""},
        {"sound \"S\" 1\nline bell 0 0.5 1 A4 A4 A4\n", "bad.sound:2: a note must start inside its clip and last more than 0 beats"},
        {"sound \"S\" 1\necho 0.2 0.9\n", "bad.sound:2: an echo is \"echo <delay from 0 to 2 seconds> <feedback from 0 to 0.7>\""},
        {"sound \"S\" 1\nwobble\n", "bad.sound:2: unknown statement \"wobble\""},
        {"sound \"S\" 1 2d\n", "bad.sound:1: a sound is \"sound <path> <seconds> [3d]\""},
        {"loop \"L\" 60 4 3d 3d\n", "bad.sound:1: a loop is \"loop <path> <tempo> <beats> [3d]\""},
    };
    for (const Case& entry : cases)
    {
        std::vector<SoundClipSource> clips;
        std::string error;
        EXPECT_FALSE(ReadSoundText(entry.text, "bad.sound", clips, error)) << entry.text;
        EXPECT_EQ(error, entry.message) << entry.text;
    }
}

// A clip marked "3d" is heard from where its source stands; the tone voice is a steady sine at
// its note's gain, so a loop of whole cycles of it keeps its level to its last sample.
TEST(SoundText, AClipMarked3dIsPositionalAndTheToneIsASteadySine)
{
    EXPECT_FALSE(ReadOne("sound \"Flat\" 1\nnote bell A4 0 1 0.3\n").positional);
    const SoundClipSource hum = ReadOne("loop \"Sounds/Hum\" 60 1 3d\nnote tone 500 0 1 0.4\n");
    EXPECT_TRUE(hum.positional);
    EXPECT_TRUE(hum.loop);
    EXPECT_EQ(hum.notes[0].voice, SoundVoice::Tone);
    const std::vector<float> samples = SynthesiseSound(hum);
    ASSERT_EQ(samples.size(), size_t(kSoundRate));
    EXPECT_NEAR(CrossingPitch(samples, 0, kSoundRate), 500.0f, 1.0f);
    for (size_t first : {size_t(0), size_t(kSoundRate / 2), size_t(kSoundRate - 96)})
    {
        float peak = 0.0f;
        for (size_t i = first; i < first + 96; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        EXPECT_NEAR(peak, 0.4f, 0.002f) << first;
    }
}

// Each voice sounds at its note's pitch (the noise voices at none), within its clip's peak.
TEST(Synthesiser, TonalVoicesSoundAtTheirPitch)
{
    for (const char* voice : {"marimba", "bell", "pluck", "bass", "pad", "chirp", "grunt"})
    {
        SCOPED_TRACE(voice);
        // A low pitch, whose partials above it do not cross zero on their own.
        const SoundClipSource clip = ReadOne(std::string("sound \"S\" 1\nnote ") + voice + " 110 0 1 0.3\n");
        const std::vector<float> samples = SynthesiseSound(clip);
        ASSERT_EQ(samples.size(), size_t(kSoundRate));
        EXPECT_NEAR(CrossingPitch(samples, kSoundRate / 10, kSoundRate / 4), 110.0f, 12.0f);
        const float peak = *std::max_element(samples.begin(), samples.end(),
                                             [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_LE(std::fabs(peak), kEffectPeak);
        EXPECT_GT(std::fabs(peak), 0.05f);
        // An effect ends in silence.
        EXPECT_EQ(samples.back(), 0.0f);
    }
}

// What rings past a loop's end sounds at its start, so the loop repeats without a seam; an
// effect loses it.
TEST(Synthesiser, ALoopFoldsItsTailOntoItsStart)
{
    const char* score = " 60 1\nnote bell A4 0.5 1 0.5\n";
    const std::vector<float> loop = SynthesiseSound(ReadOne(std::string("loop \"L\"") + score));
    const std::vector<float> effect = SynthesiseSound(ReadOne(std::string("sound \"L\" 1\nnote bell A4 0.5 1 0.5\n")));
    ASSERT_EQ(loop.size(), effect.size());
    // The first half second: silent in the effect, the bell's ringing second half in the loop.
    float loopStart = 0.0f, effectStart = 0.0f;
    for (size_t i = 0; i < loop.size() / 2; ++i)
    {
        loopStart = std::max(loopStart, std::fabs(loop[i]));
        effectStart = std::max(effectStart, std::fabs(effect[i]));
    }
    EXPECT_EQ(effectStart, 0.0f);
    EXPECT_GT(loopStart, 0.001f);
    // Across the seam the wave goes on as it would have: no step bigger than its own slope.
    const float seam = std::fabs(loop.front() - loop.back());
    EXPECT_LT(seam, 2.0f * 6.2832f * 440.0f / kSoundRate * 0.5f + 1e-4f);
}

// The Ogg Vorbis stream of a clip: the same bytes from two encodes, read back at its rate and
// length, close to the samples it was made from.
TEST(SoundClipWriter, AClipEncodesTheSameEveryTimeAndReadsBackAsWritten)
{
    const SoundClipSource clip = ReadOne("sound \"S\" 0.5\nnote marimba C5 0 0.5 0.5\nnote pad C4+E4+G4 0 0.5 0.1\n");
    std::vector<uint8_t> first, second;
    std::string error;
    ASSERT_TRUE(WriteSoundClip(clip, first, error)) << error;
    ASSERT_TRUE(WriteSoundClip(clip, second, error)) << error;
    EXPECT_EQ(first, second);
    std::vector<int16_t> decoded;
    int32_t rate = 0;
    ASSERT_TRUE(DecodeOggVorbis(first, decoded, rate));
    EXPECT_EQ(rate, kSoundRate);
    const std::vector<float> samples = SynthesiseSound(clip);
    ASSERT_EQ(decoded.size(), samples.size());
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        signal += double(samples[i]) * samples[i];
        const double difference = decoded[i] / 32767.0 - samples[i];
        noise += difference * difference;
    }
    // Better than 25 dB: the encoder's loss, not another sound.
    EXPECT_GT(10.0 * std::log10(signal / noise), 25.0);
    EXPECT_FALSE(DecodeOggVorbis(std::vector<uint8_t>(first.begin() + 40, first.end()), decoded, rate));
}

// The game's own scores: every clip sounds its own notes (no two alike, so no clip field plays
// another's sound), and the player's upgrade entries rise in pitch with the move's size.
TEST(GameSounds, EveryClipHasNotesOfItsOwnAndTheUpgradesRise)
{
    ContentSources sources;
    std::string error;
    ASSERT_TRUE(ReadContentSources(KESTO_SOURCE_DIR "/Data", sources, error)) << error;
    ASSERT_GE(sources.sounds.size(), 50u);
    std::map<std::vector<float>, std::string> byNotes;
    std::map<std::string, float> lowest;
    for (const SoundClipSource& clip : sources.sounds)
    {
        std::vector<float> notes;
        for (const SoundNote& note : clip.notes)
        {
            notes.push_back(static_cast<float>(note.voice));
            notes.insert(notes.end(), note.pitches.begin(), note.pitches.end());
            notes.push_back(note.glideTo);
        }
        EXPECT_FALSE(notes.empty()) << clip.path;
        const auto [other, added] = byNotes.emplace(notes, clip.path);
        EXPECT_TRUE(added) << clip.path << " sounds as " << other->second;
        lowest[clip.path] = clip.notes.empty() ? 0.0f : clip.notes.front().pitches.front();
    }
    for (int entry = 2; entry <= 5; ++entry)
        EXPECT_GT(lowest["Sounds/Reversi/PlayerUpgrade" + std::to_string(entry)],
                  lowest["Sounds/Reversi/PlayerUpgrade" + std::to_string(entry - 1)])
            << entry;
}
} // namespace ContentBuilderTests
