#pragma once
// Baked occlusion data in our own block format: a header with a magic and a version, then three
// counted tables of little-endian records: objects (a box, the user index the scene maps to a
// renderer, the area the object lies in), gates (a portal box joining two areas, with its user
// index) and areas (boxes). An object or gate side outside every area belongs to the outside,
// which is one more region. Loading checks every count, offset and index against the block and
// reports a status instead of reading past it.

#include <cstddef>
#include <cstdint>

namespace occlusion
{
constexpr uint32_t kDataMagic = 0x4B4F4344u; // "DCOK" in the stream, read as one word
constexpr uint32_t kDataVersion = 1;
// Regions a query walks: the areas and the outside. The query keeps one flag and one queue slot
// per region in its block.
constexpr int32_t kMaxAreas = 16383;
// An area index meaning "outside every area".
constexpr int32_t kOutside = -1;

enum DataStatus : int32_t
{
    kStatusUsable = 0,
    kStatusNoData = 1,
    kStatusBadHeader = 2,
    kStatusBadVersion = 3,
    kStatusBadLayout = 4,
    kStatusBadIndex = 6,
};

struct Box
{
    float min[3];
    float max[3];
};

struct DataHeader
{
    uint32_t magic;
    uint32_t version;
    uint32_t byteSize;
    uint32_t objectCount;
    uint32_t objectOffset;
    uint32_t gateCount;
    uint32_t gateOffset;
    uint32_t areaCount;
    uint32_t areaOffset;
};

struct ObjectRecord
{
    Box box;
    int32_t userIndex;
    int32_t area;
};

struct GateRecord
{
    Box box;
    int32_t areaA;
    int32_t areaB;
    int32_t userIndex;
};

struct AreaRecord
{
    Box box;
};

static_assert(sizeof(DataHeader) == 36 && sizeof(ObjectRecord) == 32 && sizeof(GateRecord) == 36 &&
                  sizeof(AreaRecord) == 24,
              "records are stored as they lie in memory");

// Loaded occlusion data: a copy of the block, its status and its tables.
class Data;

// Copies the block and checks it; null only when the block is empty or memory ran out. A data
// whose status is not usable answers every count with 0.
const Data* LoadData(const void* bytes, size_t length);
void ReleaseData(const Data* data);
// kStatusNoData for null.
int32_t GetStatus(const Data* data);
// The bytes as loaded (to write them back) and their count.
const void* GetBytes(const Data* data);
size_t GetByteSize(const Data* data);
int32_t GetObjectCount(const Data* data);
int32_t GetObjectUserIndex(const Data* data, int32_t object);
int32_t GetGateCount(const Data* data);
int32_t GetGateUserIndex(const Data* data, int32_t gate);
int32_t GetAreaCount(const Data* data);
const ObjectRecord* GetObjects(const Data* data);
const GateRecord* GetGates(const Data* data);
const AreaRecord* GetAreas(const Data* data);

// Gate states: one bit per gate (1 open), in whole 32-bit words.
size_t GetGateStateSize(const Data* data);
void SetGateState(uint32_t* states, int32_t gate, bool open);
bool IsGateOpen(const uint32_t* states, int32_t gate);
} // namespace occlusion
