#include "Runtime/Player/CompressedFileStream.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Player/LzmaDecoderAlloc.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <new>

namespace
{
ISzAlloc g_LzmaAllocator = {&LzmaDecoderAlloc, &LzmaDecoderFree};
} // namespace

struct CompressedFileStream::Decoder
{
    CLzmaDec state;
};

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream() { ReleaseDecoder(); }

void CompressedFileStream::ReleaseDecoder()
{
    if (m_Decoder == nullptr)
        return;
    LzmaDec_Free(&m_Decoder->state, &g_LzmaAllocator);
    m_Decoder.reset();
}

bool CompressedFileStream::ParseLzmaHeader(const uint8_t*& data, size_t& length)
{
    if (length < kLzmaPrologueSize)
    {
        SetError(FormatString("Invalid Kesto Web File (LZMA header to short, got %d, needed %d).", int(length),
                              int(kLzmaPrologueSize)));
        return false;
    }
    auto decoder = std::make_unique<Decoder>();
    LzmaDec_Construct(&decoder->state);
    const SRes result = LzmaDec_Allocate(&decoder->state, data, LZMA_PROPS_SIZE, &g_LzmaAllocator);
    if (result != SZ_OK)
    {
        SetError(FormatString("Invalid Kesto Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                              int(result), data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    LzmaDec_Init(&decoder->state);
    m_Decoder = std::move(decoder);
    // Only the low half of the 64-bit size field counts.
    m_Total = uint32_t(data[5]) | uint32_t(data[6]) << 8 | uint32_t(data[7]) << 16 | uint32_t(data[8]) << 24;
    m_Output.reset(new (std::nothrow) uint8_t[kOutputBufferSize]);
    if (m_Output == nullptr)
    {
        ReleaseDecoder();
        SetError("Invalid Kesto Web File (Decompression Failure).");
        return false;
    }
    m_LzmaHeaderParsed = true;
    data += kLzmaPrologueSize;
    length -= kLzmaPrologueSize;
    return true;
}

void CompressedFileStream::Decompress(const uint8_t* data, size_t length)
{
    while (m_Decoder != nullptr && !HasError())
    {
        const uint64_t left = m_Total - GetProcessedSize();
        if (left == 0)
            return;
        size_t room = size_t(std::min<uint64_t>(left, kOutputBufferSize));
        uint8_t* target = GetDecodeTarget(room);
        // The stream ends within this output only when it is all that is left.
        const ELzmaFinishMode finish = room == left ? LZMA_FINISH_END : LZMA_FINISH_ANY;
        SizeT produced = room;
        SizeT consumed = length;
        ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
        if (LzmaDec_DecodeToBuf(&m_Decoder->state, target, &produced, data, &consumed, finish, &status) != SZ_OK)
        {
            SetError("Invalid Kesto Web File (Decompression Failure).");
            return;
        }
        // Input the decoder took into its own state without output is not lost: it stays there.
        if (produced == 0 && consumed == 0)
            return;
        data += consumed;
        length -= consumed;
        if (produced == 0)
            continue;
        WriteDecompressed(produced);
        m_Processed.fetch_add(produced, std::memory_order_acq_rel);
    }
}

void CompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (!m_LzmaHeaderParsed && !ParseLzmaHeader(data, length))
        return;
    Decompress(data, length);
}

void CompressedFileStream::Complete()
{
    ReleaseDecoder();
}

void CompressedFileStream::Abort() { ReleaseDecoder(); }
