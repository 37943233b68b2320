#pragma once

#include "Runtime/Player/FileStream.h"

#include <atomic>
#include <memory>

// A stream whose data is LZMA-compressed ("KestoWeb"): a 13-byte prologue, then coded bytes.
// Subclasses decide where the decompressed output goes.
class CompressedFileStream : public FileStream
{
public:
    static constexpr size_t kLzmaPrologueSize = 13;
    static constexpr size_t kOutputBufferSize = 262144;

    CompressedFileStream();
    ~CompressedFileStream() override;

    void Complete() override;
    void Abort() override;
    void Feed(const uint8_t* data, size_t length) override;
    uint64_t GetTotalSize() const override { return m_Total; }
    uint64_t GetProcessedSize() const override { return m_Processed.load(std::memory_order_acquire); }

    // Consumes the prologue and creates the decoder; on success data and length are moved past it.
    bool ParseLzmaHeader(const uint8_t*& data, size_t& length);
    void Decompress(const uint8_t* data, size_t length);

protected:
    // count new bytes were decoded to where GetDecodeTarget said; they belong at the processed
    // count.
    virtual void WriteDecompressed(size_t count) = 0;
    // Where the decoder puts up to room bytes (room may be lowered): the output buffer, unless
    // a subclass has a place of its own, saving the copy.
    virtual uint8_t* GetDecodeTarget(size_t& /*room*/) { return m_Output.get(); }
    const uint8_t* GetOutputBuffer() const { return m_Output.get(); }

private:
    void ReleaseDecoder();

    struct Decoder;
    std::unique_ptr<Decoder> m_Decoder;
    uint64_t m_Total = 0;
    // Read by the main thread while the worker decompresses; raised only once the bytes are
    // in the blocks.
    std::atomic<uint64_t> m_Processed{0};
    std::unique_ptr<uint8_t[]> m_Output;
};
