#pragma once

#include "Runtime/Player/CompressedFileStream.h"

// A compressed stream that keeps the decompressed data in memory blocks.
class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    static constexpr int kKind = 0;

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Complete() override;
    int GetKind() const override { return kKind; }

protected:
    void WriteDecompressed(size_t count) override;
    // The block at the processed count: the decoder writes there directly.
    uint8_t* GetDecodeTarget(size_t& room) override;

private:
    bool m_DecodedInPlace = false;
};
