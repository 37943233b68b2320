#include "Kits/AudioKit/WavFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
void PutU16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 44-byte header of 16-bit PCM.
void MakeHeader(uint8_t* header, int rate, int channels, uint32_t dataBytes)
{
    std::memcpy(header, "RIFF", 4);
    PutU32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    PutU16(header + 20, 1);
    PutU16(header + 22, static_cast<uint16_t>(channels));
    PutU32(header + 24, static_cast<uint32_t>(rate));
    PutU32(header + 28, static_cast<uint32_t>(rate * channels * 2));
    PutU16(header + 32, static_cast<uint16_t>(channels * 2));
    PutU16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, dataBytes);
}

int16_t ToPcm16(float value)
{
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lrint(scaled));
}
} // namespace

bool WavFileWriter::Open(const std::string& path, int rate, int channels)
{
    Close();
    m_File = std::fopen(path.c_str(), "wb");
    if (m_File == nullptr)
        return false;
    m_Channels = channels;
    m_DataBytes = 0;
    uint8_t header[44];
    MakeHeader(header, rate, channels, 0);
    std::fwrite(header, 1, sizeof(header), m_File);
    // The rate is kept in the header written now; Close rewrites the sizes only.
    return true;
}

void WavFileWriter::Write(const float* frames, size_t frameCount)
{
    if (m_File == nullptr)
        return;
    int16_t block[1024];
    const size_t samples = frameCount * m_Channels;
    for (size_t done = 0; done < samples;)
    {
        const size_t n = std::min<size_t>(samples - done, 1024);
        for (size_t i = 0; i < n; ++i)
            block[i] = ToPcm16(frames[done + i]);
        std::fwrite(block, sizeof(int16_t), n, m_File);
        done += n;
        m_DataBytes += static_cast<uint32_t>(n * sizeof(int16_t));
    }
}

void WavFileWriter::Close()
{
    if (m_File == nullptr)
        return;
    uint8_t sizes[4];
    PutU32(sizes, 36 + m_DataBytes);
    std::fseek(m_File, 4, SEEK_SET);
    std::fwrite(sizes, 1, 4, m_File);
    PutU32(sizes, m_DataBytes);
    std::fseek(m_File, 40, SEEK_SET);
    std::fwrite(sizes, 1, 4, m_File);
    std::fclose(m_File);
    m_File = nullptr;
}

std::vector<uint8_t> MakeWavBytes(const int16_t* samples, size_t sampleCount, int rate, int channels)
{
    const uint32_t dataBytes = static_cast<uint32_t>(sampleCount * sizeof(int16_t));
    std::vector<uint8_t> bytes(44 + dataBytes);
    MakeHeader(bytes.data(), rate, channels, dataBytes);
    for (size_t i = 0; i < sampleCount; ++i)
        PutU16(bytes.data() + 44 + 2 * i, static_cast<uint16_t>(samples[i]));
    return bytes;
}
} // namespace AudioKit
