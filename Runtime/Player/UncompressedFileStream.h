#pragma once

#include "Runtime/Player/FileStream.h"

#include <atomic>

// A stored ("KestoRaw") stream: the data arrives as is and is kept in memory blocks.
class UncompressedFileStream : public FileStream
{
public:
    static constexpr int kKind = 2;

    explicit UncompressedFileStream(uint64_t expectedSize) : m_ExpectedSize(expectedSize) {}

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Complete() override;
    void Abort() override {}
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kKind; }
    uint64_t GetTotalSize() const override { return m_ExpectedSize; }
    uint64_t GetProcessedSize() const override { return m_Received.load(std::memory_order_acquire); }

protected:
    uint64_t m_ExpectedSize = 0;
    // Read by the main thread while the worker feeds; raised only once the bytes are in the
    // blocks.
    std::atomic<uint64_t> m_Received{0};
};
