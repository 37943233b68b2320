#pragma once

#include "Kits/PhysicsKit/NxStream.h"

#include <cstdint>

// The engine's stream for cooked collision meshes: over given bytes, read in place and never
// freed, or over a buffer of its own (16-byte aligned, label "File") that grows as it is
// written. Reads never go past what the stream holds: the written length for its own buffer,
// the size given for outside bytes.
class MemoryStream final : public NxStream
{
public:
    static constexpr uint32_t kGrowStep = 4096;

    // Null data: an owned buffer of `size` bytes, nothing written yet.
    MemoryStream(const uint8_t* data, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte();
    uint16_t readWord();
    uint32_t readDword();
    float readFloat();
    double readDouble();
    // Nothing is read, and the position stays, when n bytes are not there.
    bool readBuffer(void* destination, size_t n) override;

    void storeByte(uint8_t value) { storeBuffer(&value, sizeof(value)); }
    void storeWord(uint16_t value) { storeBuffer(&value, sizeof(value)); }
    void storeDword(uint32_t value) { storeBuffer(&value, sizeof(value)); }
    void storeFloat(float value) { storeBuffer(&value, sizeof(value)); }
    void storeDouble(double value) { storeBuffer(&value, sizeof(value)); }
    void storeBuffer(const void* source, size_t n) override;

    bool OwnsBuffer() const { return m_OwnsBuffer; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetBuffer() const { return m_Buffer; }

private:
    template <class T>
    T ReadValue();

    bool m_OwnsBuffer = false;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Length = 0;
    uint32_t m_Capacity = 0;
    uint8_t* m_Buffer = nullptr;
};
