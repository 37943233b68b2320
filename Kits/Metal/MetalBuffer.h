#pragma once

#include "Kits/Metal/MetalObject.h"

#include <cstdint>
#include <vector>

// Shared-storage memory the CPU writes and the GPU reads; its contents are plain memory.
class MTLBuffer final : public MTLObject
{
public:
    explicit MTLBuffer(uint64_t length) : m_Bytes(length, 0) {}
    const char* className() const override { return "MTLBuffer"; }
    void* contents() { return m_Bytes.data(); }
    const void* contents() const { return m_Bytes.data(); }
    uint64_t length() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};
