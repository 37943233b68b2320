#include "Kits/Occlusion/OcclusionDataWriter.h"

#include <cstring>

namespace occlusion
{
int32_t DataWriter::AddArea(const Box& box)
{
    m_Areas.push_back(AreaRecord{box});
    return static_cast<int32_t>(m_Areas.size() - 1);
}

int32_t DataWriter::AddObject(const Box& box, int32_t userIndex)
{
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        if (m_Objects[i].userIndex == userIndex)
            return static_cast<int32_t>(i);
    }
    m_Objects.push_back(PendingObject{box, userIndex});
    return static_cast<int32_t>(m_Objects.size() - 1);
}

int32_t DataWriter::AddGate(const Box& box, int32_t areaA, int32_t areaB, int32_t userIndex)
{
    m_Gates.push_back(GateRecord{box, areaA, areaB, userIndex});
    return static_cast<int32_t>(m_Gates.size() - 1);
}

std::vector<uint8_t> DataWriter::Write() const
{
    DataHeader header{};
    header.magic = kDataMagic;
    header.version = kDataVersion;
    header.objectCount = static_cast<uint32_t>(m_Objects.size());
    header.gateCount = static_cast<uint32_t>(m_Gates.size());
    header.areaCount = static_cast<uint32_t>(m_Areas.size());
    header.objectOffset = sizeof(DataHeader);
    header.gateOffset = header.objectOffset + header.objectCount * sizeof(ObjectRecord);
    header.areaOffset = header.gateOffset + header.gateCount * sizeof(GateRecord);
    header.byteSize = header.areaOffset + header.areaCount * sizeof(AreaRecord);

    std::vector<uint8_t> bytes(header.byteSize);
    std::memcpy(bytes.data(), &header, sizeof(header));
    uint8_t* out = bytes.data() + header.objectOffset;
    for (const PendingObject& object : m_Objects)
    {
        ObjectRecord record{object.box, object.userIndex, kOutside};
        float centre[3];
        for (int axis = 0; axis < 3; ++axis)
            centre[axis] = (object.box.min[axis] + object.box.max[axis]) * 0.5f;
        for (size_t a = 0; a < m_Areas.size() && record.area == kOutside; ++a)
        {
            const Box& area = m_Areas[a].box;
            bool inside = true;
            for (int axis = 0; axis < 3; ++axis)
                inside = inside && centre[axis] >= area.min[axis] && centre[axis] <= area.max[axis];
            if (inside)
                record.area = static_cast<int32_t>(a);
        }
        std::memcpy(out, &record, sizeof(record));
        out += sizeof(record);
    }
    if (!m_Gates.empty())
        std::memcpy(out, m_Gates.data(), m_Gates.size() * sizeof(GateRecord));
    out += m_Gates.size() * sizeof(GateRecord);
    if (!m_Areas.empty())
        std::memcpy(out, m_Areas.data(), m_Areas.size() * sizeof(AreaRecord));
    return bytes;
}
} // namespace occlusion
