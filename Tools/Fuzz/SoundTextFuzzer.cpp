// libFuzzer driver for the content builder's sound scores: any text is either read into clips or
// refused with one message naming the file and a line. A read clip keeps what the reader
// promises (notes inside their clip, pitches and gains in range), and a short one renders to its
// length within its peak.

#include "Tools/ContentBuilder/SoundText.h"
#include "Tools/ContentBuilder/Synthesiser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Longer clips take the driver's time without finding more.
constexpr float kLongestRendered = 0.05f;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Content::SoundClipSource> clips;
    std::string error;
    if (!Content::ReadSoundText(text, "fuzz.sound", clips, error))
    {
        if (error.rfind("fuzz.sound:", 0) != 0)
            std::abort();
        return 0;
    }
    for (const Content::SoundClipSource& clip : clips)
    {
        if (!(clip.Seconds() > 0.0f) || clip.Seconds() > 60.0f || clip.path.empty())
            std::abort();
        float longest = 0.0f;
        for (const Content::SoundNote& note : clip.notes)
        {
            if (note.start < 0.0f || note.start >= clip.beats || !(note.length > 0.0f) || note.pitches.empty() ||
                !(note.gain > 0.0f) || note.gain > 4.0f)
                std::abort();
            for (float hertz : note.pitches)
                if (!(hertz >= 16.0f) || hertz > 20000.0f)
                    std::abort();
            longest = std::max(longest, (note.start + note.length) * 60.0f / clip.tempo);
        }
        if (clip.Seconds() > kLongestRendered || longest > kLongestRendered * 4.0f)
            continue;
        const std::vector<float> samples = Content::SynthesiseSound(clip);
        const float peak = clip.loop ? Content::kLoopPeak : Content::kEffectPeak;
        if (samples.empty())
            std::abort();
        for (float value : samples)
            if (!std::isfinite(value) || std::fabs(value) > peak + 1e-4f)
                std::abort();
    }
    return 0;
}
