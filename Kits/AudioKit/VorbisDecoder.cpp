#include "Kits/AudioKit/Decoder.h"

#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstdio>

// Ogg Vorbis through libvorbisfile, reading the byte source through its callbacks.
namespace AudioKit
{
namespace
{
size_t ReadVorbisSource(void* buffer, size_t size, size_t count, void* source)
{
    size_t got = 0;
    if (static_cast<ByteSource*>(source)->Read(buffer, size * count, &got) != kOK)
    {
        errno = EIO;
        return 0;
    }
    return size == 0 ? 0 : got / size;
}

int SeekVorbisSource(void* source, ogg_int64_t offset, int whence)
{
    return static_cast<ByteSource*>(source)->SeekFrom(offset, whence) < 0 ? -1 : 0;
}

long TellVorbisSource(void* source)
{
    return static_cast<long>(static_cast<ByteSource*>(source)->Tell());
}

class VorbisDecoder final : public Decoder
{
public:
    explicit VorbisDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~VorbisDecoder() override
    {
        if (m_Open)
            ov_clear(&m_File);
    }

    Result Open()
    {
        const ov_callbacks callbacks{ReadVorbisSource, SeekVorbisSource, nullptr, TellVorbisSource};
        if (ov_open_callbacks(m_Source.get(), &m_File, nullptr, 0, callbacks) != 0)
            return kErrFormat;
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels < 1 || info->channels > kMaxDecodedChannels || info->rate < kMinDecodedRate ||
            info->rate > kMaxDecodedRate)
            return kErrFormat;
        m_Format.type = kSoundTypeOggVorbis;
        m_Format.format = kSoundFormatPCM16;
        m_Format.channels = info->channels;
        m_Format.rate = static_cast<int>(info->rate);
        m_Format.bits = 16;
        const ogg_int64_t total = ov_seekable(&m_File) ? ov_pcm_total(&m_File, -1) : 0;
        m_Format.lengthFrames = total > 0 ? static_cast<uint64_t>(total) : 0;
        return kOK;
    }

    size_t Read(float* out, size_t frames) override
    {
        size_t produced = 0;
        while (produced < frames)
        {
            float** planes = nullptr;
            int section = 0;
            const long got = ov_read_float(&m_File, &planes, static_cast<int>(std::min<size_t>(frames - produced, 4096)), &section);
            if (got <= 0)
                break;
            // A chained stream that changes its layout ends the sound here.
            const vorbis_info* info = ov_info(&m_File, -1);
            if (info == nullptr || info->channels != m_Format.channels)
                break;
            for (long frame = 0; frame < got; ++frame)
                for (int channel = 0; channel < m_Format.channels; ++channel)
                    out[(produced + frame) * m_Format.channels + channel] = planes[channel][frame];
            produced += static_cast<size_t>(got);
        }
        return produced;
    }

    bool SeekFrame(uint64_t frame) override { return ov_pcm_seek(&m_File, static_cast<ogg_int64_t>(frame)) == 0; }

private:
    std::unique_ptr<ByteSource> m_Source;
    OggVorbis_File m_File{};
    bool m_Open = false;
};
} // namespace

Result OpenVorbisDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& decoder)
{
    auto vorbis = std::make_unique<VorbisDecoder>(std::move(source));
    if (const Result result = vorbis->Open(); result != kOK)
        return result;
    decoder = std::move(vorbis);
    return kOK;
}
} // namespace AudioKit
