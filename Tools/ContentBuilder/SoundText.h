#pragma once
// The game's sounds as the content builder's sources describe them (Audio/*.sound): each clip a
// score of notes that the synthesiser renders, one statement a line.
//
//   # a comment
//   sound "Sounds/Shared/Button" 0.4     an effect clip of that resource path and length in
//                                        seconds (its beats are seconds)
//   loop "Music/Start" 96 16             a clip that loops (music, ambience): tempo in beats a
//                                        minute, length in beats; what rings past its end sounds
//                                        again at its start, so the loop has no seam
//   sound "Sounds/Engine" 2 3d           either kind ending in "3d": a clip heard from where its
//                                        source stands (distance, pan, cone and Doppler shift)
//   echo 0.2 0.3                         the clip's echo: delay in seconds, feedback
//   note bell C5+E5 0.1 0.5 0.6 [to G5]  a voice's notes (a chord with "+"; a name or a number of
//                                        hertz; flats "Bb4" rather than sharps, as "#" starts a
//                                        comment) at a beat, for a length in beats, at a gain;
//                                        "to" glides to a pitch over the note
//   line bass 0 1 0.5 C2 - G2 _ ...      one note a step from the first beat, steps of that many
//                                        beats at a gain: "-" rests, "_" holds the note before;
//                                        a step "0.1:0.4" lets each note ring 0.4 beats
#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
// The voices of the synthesiser, each a sound of its own at a pitch.
enum class SoundVoice
{
    Marimba, // a struck bar: bright attack, woody decay
    Bell,    // a small bell or glockenspiel
    Pluck,   // a plucked string
    Pop,     // a bubble popping: a short rising sine
    Pad,     // soft detuned saws under a low-pass, slow to rise
    Bass,    // a round bass
    Chirp,   // a small creature's voice: a sine with vibrato
    Grunt,   // a low creature's grunt: a buzzing wave under a low-pass
    Whoosh,  // noise through a swept band-pass: a panel sliding, air moving
    Splash,  // noise falling from bright to dark: water
    Rumble,  // low noise: stones rolling
    Kick,    // a soft drum
    Shaker,  // a short high noise for the beat
    Tone,    // a steady sine, without attack or fade: a hum (a loop of whole cycles has no seam)
};

struct SoundNote
{
    SoundVoice voice = SoundVoice::Marimba;
    std::vector<float> pitches; // hertz
    float glideTo = 0.0f;      // hertz, 0 for none: a glide applies to a single pitch
    float start = 0.0f;        // beats
    float length = 0.0f;       // beats
    float gain = 0.0f;
    int32_t line = 0;
};

struct SoundClipSource
{
    std::string path;
    bool loop = false;
    // Heard from where its source stands, not the same everywhere.
    bool positional = false;
    float tempo = 60.0f; // beats a minute
    float beats = 0.0f;
    float echoDelay = 0.0f; // seconds, 0 for none
    float echoFeedback = 0.0f;
    std::vector<SoundNote> notes;
    int32_t line = 0;

    float Seconds() const { return beats * 60.0f / tempo; }
};

// False with "<file>:<line>: <problem>" on the first statement that does not read: an unknown
// word or voice, a wrong count of arguments, a number or pitch that is not one, a note outside
// the clip or before any clip, a duplicate path.
bool ReadSoundText(const std::string& text, const std::string& fileName, std::vector<SoundClipSource>& clips,
                   std::string& error);

// The hertz of a note name ("A4" 440, "C#5", "Bb3") or of a number of hertz; false for neither.
bool ParsePitch(const std::string& word, float& hertz);
} // namespace Content
