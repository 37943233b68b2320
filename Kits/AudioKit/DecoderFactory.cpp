#include "Kits/AudioKit/Decoder.h"

#include <cstring>

namespace AudioKit
{
int SniffSoundType(const uint8_t* bytes, size_t size)
{
    auto at = [&](size_t offset, const char* text) {
        const size_t length = std::strlen(text);
        return size >= offset + length && std::memcmp(bytes + offset, text, length) == 0;
    };
    if (at(0, "RIFF") && at(8, "WAVE"))
        return kSoundTypeWAV;
    if (at(0, "OggS"))
        return kSoundTypeOggVorbis;
    if (at(0, "Extended Module: "))
        return kSoundTypeXM;
    if (at(0, "IMPM"))
        return kSoundTypeIT;
    if (at(44, "SCRM"))
        return kSoundTypeS3M;
    if (at(1080, "M.K.") || at(1080, "M!K!") || at(1080, "FLT4") || at(1080, "4CHN") || at(1080, "6CHN") || at(1080, "8CHN"))
        return kSoundTypeMOD;
    if (at(0, "ID3") || (size >= 2 && bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0))
        return kSoundTypeMPEG;
    return kSoundTypeUnknown;
}

Result OpenDecoder(std::unique_ptr<ByteSource> source, int type, const CreateSoundExInfo* info, std::unique_ptr<Decoder>& decoder)
{
    if (type == kSoundTypeUnknown)
    {
        uint8_t head[1084] = {};
        size_t got = 0;
        if (const Result result = source->Read(head, sizeof(head), &got); result != kOK)
            return result;
        if (source->Seek(0) != kOK)
            return kErrFileCouldNotSeek;
        type = SniffSoundType(head, got);
    }
    switch (type)
    {
    case kSoundTypeWAV: return OpenWavDecoder(std::move(source), decoder);
    case kSoundTypeRaw: return OpenRawDecoder(std::move(source), info, decoder);
    case kSoundTypeOggVorbis: return OpenVorbisDecoder(std::move(source), decoder);
    case kSoundTypeMPEG: return OpenMpegDecoder(std::move(source), decoder);
    case kSoundTypeIT:
    case kSoundTypeXM:
    case kSoundTypeMOD:
    case kSoundTypeS3M: return OpenTrackerDecoder(std::move(source), type, decoder);
    default: return kErrFormat;
    }
}
} // namespace AudioKit
