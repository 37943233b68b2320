#include "Modules/Network/StatePacker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The record of a view ID: level prefix, ID, type.
constexpr size_t kViewIDRecordSize = 12;

bool FloatDiffers(const float& value, const float& previous, float tolerance)
{
    // Written so that a difference that is not a number counts as changed.
    return !(std::fabs(value - previous) < tolerance);
}

template <class T>
bool ValueDiffers(const T& value, const T& previous, float)
{
    return value != previous;
}

// What the compact form can carry; larger IDs go nowhere rather than into a broken stream.
bool FitsCompactForm(const NetworkViewID& id)
{
    if (id.m_Type == NetworkViewID::kScene)
        return id.m_ID <= NetworkViewID::kMaxSceneID && id.levelPrefix <= NetworkViewID::kMaxLevelPrefix;
    return id.m_Type == NetworkViewID::kAllocated && id.m_ID <= NetworkViewID::kMaxAllocatedID;
}

void ToRecord(const NetworkViewID& id, uint8_t (&record)[kViewIDRecordSize])
{
    std::memcpy(record, &id.levelPrefix, 4);
    std::memcpy(record + 4, &id.m_ID, 4);
    std::memcpy(record + 8, &id.m_Type, 4);
}

NetworkViewID FromRecord(const uint8_t (&record)[kViewIDRecordSize])
{
    NetworkViewID id;
    std::memcpy(&id.levelPrefix, record, 4);
    std::memcpy(&id.m_ID, record + 4, 4);
    std::memcpy(&id.m_Type, record + 8, 4);
    return id;
}
} // namespace

StatePacker::StatePacker(BitStream& stream, std::vector<uint8_t>& newState, const uint8_t* previous,
                         size_t previousSize, bool reading)
    : m_Stream(stream), m_Reading(reading), m_NewState(&newState), m_Previous(previous),
      m_PreviousSize(previous != nullptr ? previousSize : 0)
{
    newState.clear();
}

StatePacker::StatePacker(BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}

void StatePacker::TakePrevious(void* record, size_t size)
{
    auto* bytes = static_cast<uint8_t*>(record);
    const size_t available = m_PreviousOffset < m_PreviousSize ? std::min(size, m_PreviousSize - m_PreviousOffset) : 0;
    if (available > 0)
        std::memcpy(bytes, m_Previous + m_PreviousOffset, available);
    std::memset(bytes + available, 0, size - available);
    m_PreviousOffset += size;
}

void StatePacker::Record(const void* record, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(record);
    m_NewState->insert(m_NewState->end(), bytes, bytes + size);
}

bool StatePacker::ReadChanged(bool& changed)
{
    if (m_Stream.ReadBit(changed))
        return true;
    m_Ok = false;
    return false;
}

template <class T>
void StatePacker::SerializeNumber(T& value, bool (*differs)(const T&, const T&, float), float tolerance)
{
    if (!IsDelta())
    {
        if (m_Reading)
            m_Ok = m_Stream.Read(value) && m_Ok;
        else
        {
            m_Stream.Write(value);
            m_Changed = true;
        }
        return;
    }
    T previous{};
    TakePrevious(&previous, sizeof(T));
    if (m_Reading)
    {
        bool changed = false;
        if (!ReadChanged(changed) || !changed || !m_Stream.Read(value))
        {
            m_Ok = m_Ok && !changed;
            value = previous;
        }
    }
    else if (differs(value, previous, tolerance))
    {
        m_Stream.Write1();
        m_Stream.Write(value);
        m_Changed = true;
    }
    else
    {
        // The reference stays the value last sent, so small drifts add up past the tolerance.
        m_Stream.Write0();
        value = previous;
    }
    Record(&value, sizeof(T));
}

void StatePacker::SerializeFloat(float& value, float tolerance)
{
    if (IsDelta() && !m_Reading)
    {
        // The caller's value is its own; only the record keeps the reference.
        float sent = value;
        SerializeNumber<float>(sent, &FloatDiffers, tolerance);
        return;
    }
    SerializeNumber<float>(value, &FloatDiffers, tolerance);
}

void StatePacker::SerializeVector3(Vector3f& value, float tolerance)
{
    SerializeFloat(value.x, tolerance);
    SerializeFloat(value.y, tolerance);
    SerializeFloat(value.z, tolerance);
}

void StatePacker::SerializeQuaternion(Quaternionf& value, float tolerance)
{
    SerializeFloat(value.x, tolerance);
    SerializeFloat(value.y, tolerance);
    SerializeFloat(value.z, tolerance);
    SerializeFloat(value.w, tolerance);
}

void StatePacker::SerializeInt(int32_t& value)
{
    int32_t own = value;
    SerializeNumber<int32_t>(m_Reading ? value : own, &ValueDiffers<int32_t>, 0.0f);
}

void StatePacker::SerializeByte(uint8_t& value)
{
    uint8_t own = value;
    SerializeNumber<uint8_t>(m_Reading ? value : own, &ValueDiffers<uint8_t>, 0.0f);
}

void StatePacker::SerializeBool(bool& value)
{
    uint8_t previous = 0;
    if (IsDelta())
        TakePrevious(&previous, 1);
    if (m_Reading)
    {
        if (!m_Stream.ReadBit(value))
            m_Ok = false;
    }
    else
    {
        m_Stream.WriteBit(value);
        m_Changed = m_Changed || !IsDelta() || value != (previous != 0);
    }
    if (IsDelta())
    {
        const uint8_t record = value ? 1 : 0;
        Record(&record, 1);
    }
}

void StatePacker::SerializeViewID(NetworkViewID& value)
{
    if (!IsDelta())
    {
        if (m_Reading)
            m_Ok = value.Read(m_Stream) && m_Ok;
        else if (value.Write(m_Stream))
            m_Changed = true;
        return;
    }
    uint8_t record[kViewIDRecordSize];
    TakePrevious(record, sizeof(record));
    const NetworkViewID previous = FromRecord(record);
    if (m_Reading)
    {
        bool changed = false;
        if (!ReadChanged(changed))
            value = previous;
        else if (changed && !value.Read(m_Stream))
        {
            m_Ok = false;
            value = previous;
        }
        else if (!changed)
            value = previous;
    }
    else if (value != previous && FitsCompactForm(value))
    {
        m_Stream.Write1();
        value.Write(m_Stream);
        m_Changed = true;
    }
    else
    {
        // An ID the compact form cannot carry is not sent; the peer keeps the previous one.
        m_Stream.Write0();
        ToRecord(previous, record);
        Record(record, sizeof(record));
        return;
    }
    ToRecord(value, record);
    Record(record, sizeof(record));
}

void StatePacker::SerializeBytes(uint8_t* buffer, int32_t length)
{
    if (length < 0)
    {
        m_Ok = false;
        return;
    }
    const size_t size = static_cast<size_t>(length);
    if (!IsDelta())
    {
        if (m_Reading)
            m_Ok = m_Stream.ReadBytes(buffer, size) && m_Ok;
        else
        {
            m_Stream.WriteBytes(buffer, size);
            m_Changed = true;
        }
        return;
    }
    // The previous block stays in the previous state's bytes: it is compared and copied from
    // there, never held apart.
    int32_t previousLength = 0;
    TakePrevious(&previousLength, sizeof(previousLength));
    const size_t start = std::min(m_PreviousOffset, m_PreviousSize);
    const size_t previousSize =
        previousLength > 0 ? std::min(static_cast<size_t>(previousLength), m_PreviousSize - start) : 0;
    const uint8_t* previous = m_Previous != nullptr ? m_Previous + start : nullptr;
    m_PreviousOffset += previousLength > 0 ? static_cast<size_t>(previousLength) : 0;
    // The previous text copied into a block of this length, zero-filled beyond it.
    auto copyPrevious = [&] {
        const size_t copied = std::min(previousSize, size);
        if (copied > 0)
            std::memcpy(buffer, previous, copied);
        std::memset(buffer + copied, 0, size - copied);
    };
    if (m_Reading)
    {
        bool changed = false;
        if (!ReadChanged(changed))
            copyPrevious();
        else if (changed && !m_Stream.ReadBytes(buffer, size))
        {
            m_Ok = false;
            copyPrevious();
        }
        else if (!changed)
            copyPrevious();
    }
    else
    {
        const size_t textLength = strnlen(reinterpret_cast<const char*>(buffer), size);
        const size_t previousText = previous != nullptr ? strnlen(reinterpret_cast<const char*>(previous), previousSize) : 0;
        const bool differs =
            textLength != previousText || (textLength > 0 && std::memcmp(buffer, previous, textLength) != 0);
        m_Stream.WriteBit(differs);
        if (differs)
        {
            m_Stream.WriteBytes(buffer, size);
            m_Changed = true;
        }
    }
    Record(&length, sizeof(length));
    Record(buffer, size);
}
