#include "Tests/AudioKit/SoundFixtures.h"

#include "Kits/AudioKit/WavFileWriter.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace SoundFixtures
{
std::vector<int16_t> Ramp(size_t samples, int16_t step)
{
    std::vector<int16_t> values(samples);
    int32_t value = 1;
    for (int16_t& sample : values)
    {
        sample = static_cast<int16_t>(value);
        value = (value + step) % 30000;
    }
    return values;
}

std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int rate, int channels)
{
    return AudioKit::MakeWavBytes(samples.data(), samples.size(), rate, channels);
}

std::vector<uint8_t> OggVorbis(size_t frames, int rate, int channels)
{
    std::vector<uint8_t> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.3f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet packet;
    auto append = [&](const ogg_page& p) {
        bytes.insert(bytes.end(), p.header, p.header + p.header_len);
        bytes.insert(bytes.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
    size_t written = 0;
    bool ended = false;
    while (!ended)
    {
        const size_t chunk = std::min<size_t>(1024, frames - written);
        if (chunk == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.5f * std::sin(static_cast<float>(written + i) * 0.05f * static_cast<float>(c + 1));
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            written += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    append(page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        if (chunk == 0)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
                append(page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

std::vector<uint8_t> SilentMp3(int mpegFrames)
{
    // 128 kbit/s at 44,100 Hz: 144 * 128000 / 44100 = 417 bytes without padding. All-zero side
    // information decodes to silence.
    constexpr size_t kFrameBytes = 417;
    std::vector<uint8_t> bytes(kFrameBytes * static_cast<size_t>(mpegFrames), 0);
    for (int i = 0; i < mpegFrames; ++i)
    {
        uint8_t* frame = bytes.data() + kFrameBytes * static_cast<size_t>(i);
        frame[0] = 0xff;
        frame[1] = 0xfb;
        frame[2] = 0x90;
        frame[3] = 0x00;
    }
    return bytes;
}

std::vector<uint8_t> ProtrackerModule()
{
    constexpr size_t kSampleBytes = 64;
    std::vector<uint8_t> bytes(1084 + 1024 + kSampleBytes, 0);
    std::memcpy(bytes.data(), "kesto fixture", 13);
    // Sample 1: 32 words, volume 64, loop length 1 (no loop).
    uint8_t* sample = bytes.data() + 20;
    std::memcpy(sample, "square", 6);
    sample[22] = 0;
    sample[23] = kSampleBytes / 2;
    sample[25] = 64;
    sample[29] = 1;
    for (int i = 1; i < 31; ++i)
        bytes[20 + 30 * i + 29] = 1;
    bytes[950] = 1;   // song length
    bytes[951] = 127; // restart
    std::memcpy(bytes.data() + 1080, "M.K.", 4);
    // Row 0, channel 0: sample 1 at period 428.
    uint8_t* note = bytes.data() + 1084;
    note[0] = 0x01;
    note[1] = 0xac;
    note[2] = 0x10;
    note[3] = 0x00;
    uint8_t* data = bytes.data() + 1084 + 1024;
    for (size_t i = 0; i < kSampleBytes; ++i)
        data[i] = static_cast<uint8_t>((i / 8) % 2 == 0 ? 0x60 : 0xa0);
    return bytes;
}
} // namespace SoundFixtures
