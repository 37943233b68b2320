#pragma once
// The player's -audio-out mix as the tests read it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The samples of a 16-bit WAV file as floats, channels interleaved (the header's sizes are not trusted).
inline std::vector<float> ReadWavSamples(const std::string& path)
{
    std::ifstream input(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::vector<float> samples;
    const size_t data = bytes.find("data");
    if (data == std::string::npos)
        return samples;
    for (size_t offset = data + 8; offset + 2 <= bytes.size(); offset += 2)
    {
        int16_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 2);
        samples.push_back(value / 32768.0f);
    }
    return samples;
}

// The loudest left-channel sample of a stereo mix from frame `first` to before `last`, frames of
// `samplesPerFrame`; 0 past the end.
inline float MixPeak(const std::vector<float>& mix, int first, int last, int samplesPerFrame)
{
    float peak = 0.0f;
    for (size_t i = static_cast<size_t>(std::max(first, 0)) * samplesPerFrame;
         i < static_cast<size_t>(std::max(last, 0)) * samplesPerFrame && 2 * i < mix.size(); ++i)
        peak = std::max(peak, std::fabs(mix[2 * i]));
    return peak;
}
