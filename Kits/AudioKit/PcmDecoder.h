#pragma once

#include "Kits/AudioKit/Decoder.h"
#include "Kits/AudioKit/KitMemory.h"

// Integer or float PCM frames read straight from a window of the byte source: the body of a
// WAV file and raw data.
namespace AudioKit
{
class PcmDecoder final : public Decoder
{
public:
    // `dataOffset` and `dataBytes` place the frames in the source.
    PcmDecoder(std::unique_ptr<ByteSource> source, const DecodedFormat& format, uint64_t dataOffset, uint64_t dataBytes);
    size_t Read(float* out, size_t frames) override;
    bool SeekFrame(uint64_t frame) override;

private:
    std::unique_ptr<ByteSource> m_Source;
    uint64_t m_DataOffset;
    uint64_t m_Frame = 0;
    size_t m_FrameBytes;
    KitBuffer<uint8_t> m_Bytes{kMemoryStreamDecode};
};

// Bytes per sample of a PCM format; 0 for a format that is not PCM.
int PcmFormatBytes(int format);
} // namespace AudioKit
