#include "Kits/AudioKit/Decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

// MPEG audio (layers I to III) through libmpg123, reading the byte source through its
// replaced reader, decoding to float.
namespace AudioKit
{
namespace
{
mpg123_ssize_t ReadMpegSource(void* source, void* buffer, size_t count)
{
    size_t got = 0;
    if (static_cast<ByteSource*>(source)->Read(buffer, count, &got) != kOK)
        return -1;
    return static_cast<mpg123_ssize_t>(got);
}

off_t SeekMpegSource(void* source, off_t offset, int whence)
{
    return static_cast<off_t>(static_cast<ByteSource*>(source)->SeekFrom(offset, whence));
}

class MpegDecoder final : public Decoder
{
public:
    explicit MpegDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~MpegDecoder() override
    {
        if (m_Handle != nullptr)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }

    Result Open()
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        int error = MPG123_OK;
        m_Handle = mpg123_new(nullptr, &error);
        if (m_Handle == nullptr)
            return kErrMemory;
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_format_none(m_Handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_replace_reader_handle(m_Handle, ReadMpegSource, SeekMpegSource, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_Handle, m_Source.get()) != MPG123_OK)
            return kErrFormat;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2 ||
            rate < kMinDecodedRate || rate > kMaxDecodedRate)
            return kErrFormat;
        mpg123_format_none(m_Handle);
        mpg123_format(m_Handle, rate, channels, MPG123_ENC_FLOAT_32);
        m_Format.type = kSoundTypeMPEG;
        m_Format.format = kSoundFormatPCM16;
        m_Format.channels = channels;
        m_Format.rate = static_cast<int>(rate);
        m_Format.bits = 16;
        ReadLength();
        return kOK;
    }

    size_t Read(float* out, size_t frames) override
    {
        size_t produced = 0;
        while (produced < frames)
        {
            size_t done = 0;
            const size_t bytes = (frames - produced) * m_Format.channels * sizeof(float);
            const int result = mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out + produced * m_Format.channels), bytes, &done);
            produced += done / (m_Format.channels * sizeof(float));
            if (result == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_Handle, &rate, &channels, &encoding);
                // A stream that changes its layout ends the sound here.
                if (channels != m_Format.channels || rate != m_Format.rate)
                    break;
                continue;
            }
            if (result != MPG123_OK || done == 0)
                break;
        }
        return produced;
    }

    bool SeekFrame(uint64_t frame) override { return mpg123_seek(m_Handle, static_cast<off_t>(frame), SEEK_SET) >= 0; }

    void MeasureLength() override
    {
        if (mpg123_scan(m_Handle) == MPG123_OK)
            ReadLength();
    }

private:
    void ReadLength()
    {
        const off_t length = mpg123_length(m_Handle);
        m_Format.lengthFrames = length > 0 ? static_cast<uint64_t>(length) : 0;
    }

    std::unique_ptr<ByteSource> m_Source;
    mpg123_handle* m_Handle = nullptr;
};
} // namespace

Result OpenMpegDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>& decoder)
{
    auto mpeg = std::make_unique<MpegDecoder>(std::move(source));
    if (const Result result = mpeg->Open(); result != kOK)
        return result;
    decoder = std::move(mpeg);
    return kOK;
}
} // namespace AudioKit
