#pragma once
// Builds occlusion data blocks for tests and the data tool. Objects are placed in the first
// area that holds their box's centre (or outside); an object with a user index already added
// is not added again, so that the data never lists a renderer twice.

#include "Kits/Occlusion/OcclusionData.h"

#include <cstdint>
#include <vector>

namespace occlusion
{
class DataWriter
{
public:
    int32_t AddArea(const Box& box);
    // The object's index; the earlier object's for a user index already listed.
    int32_t AddObject(const Box& box, int32_t userIndex);
    // Areas may be kOutside.
    int32_t AddGate(const Box& box, int32_t areaA, int32_t areaB, int32_t userIndex);
    std::vector<uint8_t> Write() const;

private:
    struct PendingObject
    {
        Box box;
        int32_t userIndex;
    };
    std::vector<AreaRecord> m_Areas;
    std::vector<PendingObject> m_Objects;
    std::vector<GateRecord> m_Gates;
};
} // namespace occlusion
