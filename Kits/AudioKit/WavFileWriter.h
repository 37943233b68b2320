#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes float frames as a 16-bit PCM WAV file; the header's sizes are set when it closes.
// Also the writer tests and the fuzz seeds use to make WAV bytes in memory.
namespace AudioKit
{
class WavFileWriter
{
public:
    ~WavFileWriter() { Close(); }
    bool Open(const std::string& path, int rate, int channels);
    void Write(const float* frames, size_t frameCount);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }

private:
    std::FILE* m_File = nullptr;
    int m_Channels = 0;
    uint32_t m_DataBytes = 0;
};

// A whole WAV file of 16-bit samples (interleaved) in memory.
std::vector<uint8_t> MakeWavBytes(const int16_t* samples, size_t sampleCount, int rate, int channels);
} // namespace AudioKit
