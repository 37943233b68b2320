#pragma once

#include "Modules/Network/NetworkViewID.h"

#include "Kits/NetKit/BitStream.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The one codec of view state, call parameters and instantiate payloads: the same calls write
// (sender) or read (receiver), so both sides run one sequence. In delta mode every value costs
// a changed bit and goes out only when it changed against the previous state; floats change
// only beyond their tolerance. Each value is also recorded, in call order and a fixed layout,
// into the new state, the reference of the next message. Lives on the stack for one message.
class StatePacker
{
public:
    // Delta mode against the previous bytes (may be empty); the new state is cleared first.
    StatePacker(BitStream& stream, std::vector<uint8_t>& newState, const uint8_t* previous, size_t previousSize,
                bool reading);
    // Plain mode: every value in full.
    StatePacker(BitStream& stream, bool reading);

    void SerializeFloat(float& value, float tolerance);
    void SerializeVector3(Vector3f& value, float tolerance);
    void SerializeQuaternion(Quaternionf& value, float tolerance);
    void SerializeInt(int32_t& value);
    void SerializeByte(uint8_t& value);
    void SerializeBool(bool& value);
    void SerializeViewID(NetworkViewID& value);
    // A block whose length both sides know; compared as zero-terminated text in delta mode.
    void SerializeBytes(uint8_t* buffer, int32_t length);

    bool IsReading() const { return m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsOk() const { return m_Ok; }
    BitStream& GetStream() { return m_Stream; }

private:
    bool IsDelta() const { return m_NewState != nullptr; }
    // Copies the next previous record (zeros where the previous state ends) and advances.
    void TakePrevious(void* record, size_t size);
    void Record(const void* record, size_t size);
    // The changed bit on reading; false (ok cleared) when no bit is left.
    bool ReadChanged(bool& changed);
    // Delta coding of a fixed-size value that the stream carries as its 32-bit or 8-bit form.
    template <class T>
    void SerializeNumber(T& value, bool (*differs)(const T&, const T&, float), float tolerance);

    BitStream& m_Stream;
    bool m_Reading;
    std::vector<uint8_t>* m_NewState = nullptr;
    const uint8_t* m_Previous = nullptr;
    size_t m_PreviousSize = 0;
    size_t m_PreviousOffset = 0;
    bool m_Changed = false;
    bool m_Ok = true;
};
