#include "Kits/AudioKit/PcmDecoder.h"

#include <cstring>

// RIFF WAVE files of integer PCM (8, 16, 24, 32 bits) or 32-bit float, plain or in the
// extensible layout. The data chunk is read in place; a data chunk longer than the file is cut
// to what is there.
namespace AudioKit
{
namespace
{
constexpr uint16_t kWaveFormatPCM = 1;
constexpr uint16_t kWaveFormatFloat = 3;
constexpr uint16_t kWaveFormatExtensible = 0xfffe;

uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

bool ReadExactly(ByteSource& source, void* buffer, size_t count)
{
    size_t got = 0;
    return source.Read(buffer, count, &got) == kOK && got == count;
}

int PcmFormatOf(uint16_t tag, int bits)
{
    if (tag == kWaveFormatFloat)
        return bits == 32 ? kSoundFormatPCMFloat : kSoundFormatNone;
    if (tag != kWaveFormatPCM)
        return kSoundFormatNone;
    switch (bits)
    {
    case 8: return kSoundFormatPCM8;
    case 16: return kSoundFormatPCM16;
    case 24: return kSoundFormatPCM24;
    case 32: return kSoundFormatPCM32;
    default: return kSoundFormatNone;
    }
}
} // namespace

Result OpenWavDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& decoder)
{
    uint8_t header[12];
    if (!ReadExactly(*source, header, sizeof(header)))
        return kErrFileEOF;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return kErrFormat;

    DecodedFormat format;
    format.type = kSoundTypeWAV;
    bool haveFormat = false;
    uint64_t position = 12;
    for (;;)
    {
        uint8_t chunk[8];
        if (!ReadExactly(*source, chunk, sizeof(chunk)))
            return haveFormat ? kErrFileEOF : kErrFormat;
        position += 8;
        const uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            uint8_t fmt[40] = {};
            if (size < 16 || !ReadExactly(*source, fmt, size < sizeof(fmt) ? size : sizeof(fmt)))
                return kErrFormat;
            uint16_t tag = ReadU16(fmt);
            const int channels = ReadU16(fmt + 2);
            const uint32_t rate = ReadU32(fmt + 4);
            const int blockAlign = ReadU16(fmt + 12);
            const int bits = ReadU16(fmt + 14);
            if (tag == kWaveFormatExtensible)
            {
                if (size < 40)
                    return kErrFormat;
                tag = ReadU16(fmt + 24);
            }
            format.format = PcmFormatOf(tag, bits);
            if (format.format == kSoundFormatNone || channels < 1 || channels > kMaxDecodedChannels ||
                rate < static_cast<uint32_t>(kMinDecodedRate) || rate > static_cast<uint32_t>(kMaxDecodedRate) ||
                blockAlign != channels * bits / 8)
                return kErrFormat;
            format.channels = channels;
            format.rate = static_cast<int>(rate);
            format.bits = bits;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kErrFormat;
            const uint64_t available = source->Size() > position ? source->Size() - position : 0;
            const uint64_t dataBytes = size < available ? size : available;
            decoder = std::make_unique<PcmDecoder>(std::move(source), format, position, dataBytes);
            return kOK;
        }
        // Chunks are padded to an even size.
        const uint64_t skip = uint64_t(size) + (size & 1u);
        if (position + skip > source->Size())
            return kErrFileEOF;
        position += skip;
        if (source->Seek(position) != kOK)
            return kErrFileEOF;
    }
}
} // namespace AudioKit
