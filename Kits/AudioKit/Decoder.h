#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"
#include "Kits/AudioKit/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A decoder turns a sound's encoded bytes into interleaved float frames. Each owns its byte
// source; opening checks the header and fails with a result code for data it cannot read.
namespace AudioKit
{
struct DecodedFormat
{
    int type = kSoundTypeUnknown;
    int format = kSoundFormatNone;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Frames in the whole sound; 0 when not known.
    uint64_t lengthFrames = 0;
};

class Decoder
{
public:
    virtual ~Decoder() = default;
    const DecodedFormat& Format() const { return m_Format; }
    // Up to `frames` frames into `out`; fewer only at the end (or while the data is not there yet).
    virtual size_t Read(float* out, size_t frames) = 0;
    virtual bool SeekFrame(uint64_t frame) = 0;
    // Scans the whole data for an exact length where the header only estimates one.
    virtual void MeasureLength() {}

protected:
    DecodedFormat m_Format;
};

// Channels and rates a decoder accepts; anything outside is refused as a damaged header.
constexpr int kMaxDecodedChannels = 8;
constexpr int kMinDecodedRate = 1000;
constexpr int kMaxDecodedRate = 384000;

// A decoder for `type`, or for the type the leading bytes show when `type` is unknown.
// `info` gives the format of raw data.
Result OpenDecoder(std::unique_ptr<ByteSource> source, int type, const CreateSoundExInfo* info,
                   std::unique_ptr<Decoder>& decoder);

// The sound type the leading bytes show, or unknown.
int SniffSoundType(const uint8_t* bytes, size_t size);

Result OpenWavDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& decoder);
Result OpenRawDecoder(std::unique_ptr<ByteSource> source, const CreateSoundExInfo* info, std::unique_ptr<Decoder>& decoder);
Result OpenVorbisDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& decoder);
Result OpenMpegDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& decoder);
Result OpenTrackerDecoder(std::unique_ptr<ByteSource> source, int type, std::unique_ptr<Decoder>& decoder);
} // namespace AudioKit
