#include "Tools/ContentBuilder/SoundClipWriter.h"

#include "Tools/ContentBuilder/Synthesiser.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Content
{
namespace
{
// The encoder's state, cleared on every path out.
struct Encoder
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;

    Encoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder()
    {
        if (analysing)
        {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void Append(std::vector<uint8_t>& bytes, const ogg_page& page)
{
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

// Every packet the analysis has ready, into pages.
void Drain(Encoder& encoder, std::vector<uint8_t>& bytes)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1)
    {
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1)
        {
            ogg_stream_packetin(&encoder.stream, &packet);
            while (ogg_stream_pageout(&encoder.stream, &page) != 0)
                Append(bytes, page);
        }
    }
}
} // namespace

bool EncodeOggVorbis(const std::vector<float>& samples, int32_t rate, float quality, std::vector<uint8_t>& bytes,
                     std::string& error)
{
    bytes.clear();
    Encoder encoder;
    if (vorbis_encode_init_vbr(&encoder.info, 1, rate, quality) != 0)
    {
        error = "the Vorbis encoder takes no mono stream at " + std::to_string(rate) + " Hz and quality " +
                std::to_string(quality);
        return false;
    }
    vorbis_comment_add_tag(&encoder.comment, "ENCODER", "kesto-content");
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    // A fixed serial number: two builds write the same bytes.
    ogg_stream_init(&encoder.stream, 0x4b657374);
    encoder.analysing = true;

    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&encoder.stream, &page) != 0)
        Append(bytes, page);

    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < samples.size(); at += kChunk)
    {
        const size_t count = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        std::memcpy(buffer[0], samples.data() + at, count * sizeof(float));
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        Drain(encoder, bytes);
    }
    vorbis_analysis_wrote(&encoder.dsp, 0);
    Drain(encoder, bytes);
    while (ogg_stream_flush(&encoder.stream, &page) != 0)
        Append(bytes, page);
    return true;
}

namespace
{
struct MemoryStream
{
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

size_t ReadMemory(void* into, size_t size, size_t count, void* source)
{
    auto* stream = static_cast<MemoryStream*>(source);
    const size_t wanted = size * count;
    const size_t left = stream->bytes->size() - stream->at;
    const size_t taken = std::min(wanted, left);
    std::memcpy(into, stream->bytes->data() + stream->at, taken);
    stream->at += taken;
    return size == 0 ? 0 : taken / size;
}
} // namespace

bool DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int32_t& rate)
{
    samples.clear();
    MemoryStream stream{&bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks = {&ReadMemory, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    rate = info->rate;
    const int channels = info->channels;
    bool good = true;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        const long count = ov_read_float(&file, &pcm, 4096, &section);
        if (count == 0)
            break;
        if (count < 0)
        {
            good = false;
            break;
        }
        for (long i = 0; i < count && channels > 0; ++i)
        {
            const float value = std::clamp(pcm[0][i], -1.0f, 1.0f);
            samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0f)));
        }
    }
    ov_clear(&file);
    return good;
}

bool WriteSoundClip(const SoundClipSource& source, std::vector<uint8_t>& bytes, std::string& error)
{
    if (EncodeOggVorbis(SynthesiseSound(source), kSoundRate, kSoundQuality, bytes, error))
        return true;
    error = source.path + ": " + error;
    return false;
}
} // namespace Content
