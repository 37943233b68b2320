#include "Kits/AudioKit/Decoder.h"
#include "Kits/AudioKit/KitMemory.h"

#include <xmp.h>

#include <algorithm>

// IT, XM, MOD and S3M modules through libxmp, which needs the whole module in memory and
// renders it as 16-bit stereo at a rate of its choosing.
namespace AudioKit
{
namespace
{
constexpr int kTrackerRate = 44100;

class TrackerDecoder final : public Decoder
{
public:
    ~TrackerDecoder() override
    {
        if (m_Context != nullptr)
        {
            if (m_Playing)
                xmp_end_player(m_Context);
            if (m_Loaded)
                xmp_release_module(m_Context);
            xmp_free_context(m_Context);
        }
    }

    Result Open(ByteSource& source, int type)
    {
        uint8_t* bytes = nullptr;
        size_t size = 0;
        if (const Result result = source.ReadAll(bytes, size, kMemoryStreamFile); result != kOK)
            return result;
        m_Context = xmp_create_context();
        const int loaded = m_Context != nullptr ? xmp_load_module_from_memory(m_Context, bytes, static_cast<long>(size)) : -1;
        KitFree(bytes, kMemoryStreamFile);
        if (loaded != 0)
            return kErrFormat;
        m_Loaded = true;
        if (xmp_start_player(m_Context, kTrackerRate, 0) != 0)
            return kErrFormat;
        m_Playing = true;
        xmp_frame_info info{};
        xmp_get_frame_info(m_Context, &info);
        m_Format.type = type;
        m_Format.format = kSoundFormatPCM16;
        m_Format.channels = 2;
        m_Format.rate = kTrackerRate;
        m_Format.bits = 16;
        m_Format.lengthFrames = info.total_time > 0 ? static_cast<uint64_t>(info.total_time) * kTrackerRate / 1000 : 0;
        return kOK;
    }

    size_t Read(float* out, size_t frames) override
    {
        size_t produced = 0;
        int16_t block[2048];
        while (produced < frames && !m_Ended)
        {
            const size_t want = std::min<size_t>(frames - produced, sizeof(block) / sizeof(block[0]) / 2);
            // One pass through the module, then the end.
            if (xmp_play_buffer(m_Context, block, static_cast<int>(want * 2 * sizeof(int16_t)), 1) != 0)
            {
                m_Ended = true;
                break;
            }
            for (size_t i = 0; i < want * 2; ++i)
                out[produced * 2 + i] = block[i] / 32768.0f;
            produced += want;
        }
        return produced;
    }

    bool SeekFrame(uint64_t frame) override
    {
        m_Ended = false;
        return xmp_seek_time(m_Context, static_cast<int>(frame * 1000 / kTrackerRate)) >= 0;
    }

private:
    xmp_context m_Context = nullptr;
    bool m_Loaded = false;
    bool m_Playing = false;
    bool m_Ended = false;
};
} // namespace

Result OpenTrackerDecoder(std::unique_ptr<ByteSource> source, int type, std::unique_ptr<Decoder>& decoder)
{
    auto tracker = std::make_unique<TrackerDecoder>();
    if (const Result result = tracker->Open(*source, type); result != kOK)
        return result;
    decoder = std::move(tracker);
    return kOK;
}
} // namespace AudioKit
