#include "Kits/Occlusion/OcclusionData.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace occlusion
{
class Data
{
public:
    uint8_t* bytes = nullptr;
    size_t size = 0;
    int32_t status = kStatusNoData;
    DataHeader header{};
    const ObjectRecord* objects = nullptr;
    const GateRecord* gates = nullptr;
    const AreaRecord* areas = nullptr;
};

namespace
{
// The table lies inside the block after the header, on a four-byte boundary, with room for
// its count of records.
bool TableFits(uint32_t offset, uint32_t count, size_t recordSize, size_t length)
{
    if (count == 0)
        return true;
    if (offset < sizeof(DataHeader) || offset % 4 != 0 || offset > length)
        return false;
    return count <= (length - offset) / recordSize;
}

bool AreaIndexValid(int32_t area, uint32_t areaCount)
{
    return area == kOutside || (area >= 0 && static_cast<uint32_t>(area) < areaCount);
}

int32_t Check(Data& data)
{
    const size_t length = data.size;
    if (length < sizeof(DataHeader))
        return kStatusBadHeader;
    DataHeader& header = data.header;
    std::memcpy(&header, data.bytes, sizeof(DataHeader));
    if (header.magic != kDataMagic)
        return kStatusBadHeader;
    if (header.version != kDataVersion)
        return kStatusBadVersion;
    if (header.byteSize != length || header.areaCount > static_cast<uint32_t>(kMaxAreas) ||
        header.objectCount > INT32_MAX || header.gateCount > INT32_MAX ||
        !TableFits(header.objectOffset, header.objectCount, sizeof(ObjectRecord), length) ||
        !TableFits(header.gateOffset, header.gateCount, sizeof(GateRecord), length) ||
        !TableFits(header.areaOffset, header.areaCount, sizeof(AreaRecord), length))
        return kStatusBadLayout;
    data.objects = reinterpret_cast<const ObjectRecord*>(data.bytes + header.objectOffset);
    data.gates = reinterpret_cast<const GateRecord*>(data.bytes + header.gateOffset);
    data.areas = reinterpret_cast<const AreaRecord*>(data.bytes + header.areaOffset);
    for (uint32_t i = 0; i < header.objectCount; ++i)
    {
        if (!AreaIndexValid(data.objects[i].area, header.areaCount))
            return kStatusBadIndex;
    }
    for (uint32_t i = 0; i < header.gateCount; ++i)
    {
        if (!AreaIndexValid(data.gates[i].areaA, header.areaCount) ||
            !AreaIndexValid(data.gates[i].areaB, header.areaCount))
            return kStatusBadIndex;
    }
    return kStatusUsable;
}

bool Usable(const Data* data)
{
    return data != nullptr && data->status == kStatusUsable;
}
} // namespace

const Data* LoadData(const void* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
        return nullptr;
    Data* data = new (std::nothrow) Data();
    if (data == nullptr)
        return nullptr;
    // malloc's alignment suits every record.
    data->bytes = static_cast<uint8_t*>(std::malloc(length));
    if (data->bytes == nullptr)
    {
        delete data;
        return nullptr;
    }
    std::memcpy(data->bytes, bytes, length);
    data->size = length;
    data->status = Check(*data);
    if (data->status != kStatusUsable)
    {
        data->objects = nullptr;
        data->gates = nullptr;
        data->areas = nullptr;
    }
    return data;
}

void ReleaseData(const Data* data)
{
    if (data == nullptr)
        return;
    std::free(data->bytes);
    delete data;
}

int32_t GetStatus(const Data* data)
{
    return data != nullptr ? data->status : static_cast<int32_t>(kStatusNoData);
}

const void* GetBytes(const Data* data)
{
    return data != nullptr ? data->bytes : nullptr;
}

size_t GetByteSize(const Data* data)
{
    return data != nullptr ? data->size : 0;
}

int32_t GetObjectCount(const Data* data)
{
    return Usable(data) ? static_cast<int32_t>(data->header.objectCount) : 0;
}

int32_t GetObjectUserIndex(const Data* data, int32_t object)
{
    if (object < 0 || object >= GetObjectCount(data))
        return -1;
    return data->objects[object].userIndex;
}

int32_t GetGateCount(const Data* data)
{
    return Usable(data) ? static_cast<int32_t>(data->header.gateCount) : 0;
}

int32_t GetGateUserIndex(const Data* data, int32_t gate)
{
    if (gate < 0 || gate >= GetGateCount(data))
        return -1;
    return data->gates[gate].userIndex;
}

int32_t GetAreaCount(const Data* data)
{
    return Usable(data) ? static_cast<int32_t>(data->header.areaCount) : 0;
}

const ObjectRecord* GetObjects(const Data* data)
{
    return Usable(data) ? data->objects : nullptr;
}

const GateRecord* GetGates(const Data* data)
{
    return Usable(data) ? data->gates : nullptr;
}

const AreaRecord* GetAreas(const Data* data)
{
    return Usable(data) ? data->areas : nullptr;
}

size_t GetGateStateSize(const Data* data)
{
    return (static_cast<size_t>(GetGateCount(data)) + 31) / 32 * sizeof(uint32_t);
}

void SetGateState(uint32_t* states, int32_t gate, bool open)
{
    if (states == nullptr || gate < 0)
        return;
    const uint32_t bit = 1u << (gate & 31);
    if (open)
        states[gate >> 5] |= bit;
    else
        states[gate >> 5] &= ~bit;
}

bool IsGateOpen(const uint32_t* states, int32_t gate)
{
    // Without states every gate is open: nothing can close it.
    if (states == nullptr)
        return true;
    return gate >= 0 && (states[gate >> 5] & (1u << (gate & 31))) != 0;
}
} // namespace occlusion
