#include "Kits/PhysicsKit/NxCookedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr char kNxCookedMeshMagic[4] = {'K', 'C', 'M', 'S'};

uint32_t ReadCookedWord(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

NxVec3 ReadCookedVec3(const uint8_t* bytes)
{
    NxVec3 v;
    std::memcpy(&v.x, bytes, 4);
    std::memcpy(&v.y, bytes + 4, 4);
    std::memcpy(&v.z, bytes + 8, 4);
    return v;
}

bool InsideCookedBounds(const NxVec3& p, const NxVec3& low, const NxVec3& high)
{
    return p.x >= low.x && p.y >= low.y && p.z >= low.z && p.x <= high.x && p.y <= high.y && p.z <= high.z;
}

bool FailCookedRead(const char** reason, const char* why)
{
    if (reason != nullptr)
        *reason = why;
    return false;
}
} // namespace

void NxWriteCookedMesh(NxCookedMeshKind kind, const std::vector<NxVec3>& points, const std::vector<uint32_t>& triangles,
                       NxStream& out)
{
    NxVec3 low{0.0f, 0.0f, 0.0f};
    NxVec3 high{0.0f, 0.0f, 0.0f};
    if (!points.empty())
        low = high = points[0];
    for (const NxVec3& p : points)
    {
        low = NxVec3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = NxVec3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    out.storeBuffer(kNxCookedMeshMagic, sizeof(kNxCookedMeshMagic));
    out.store(kNxCookedMeshVersion);
    out.store(static_cast<uint32_t>(kind));
    out.store(static_cast<uint32_t>(points.size()));
    out.store(static_cast<uint32_t>(triangles.size() / 3));
    out.store(low);
    out.store(high);
    out.storeBuffer(points.data(), points.size() * sizeof(NxVec3));
    out.storeBuffer(triangles.data(), triangles.size() / 3 * 3 * sizeof(uint32_t));
}

bool NxReadCookedMesh(const uint8_t* bytes, size_t size, NxCookedMeshKind expected, NxCookedMesh& out,
                      const char** reason)
{
    static_assert(sizeof(NxVec3) == 12);
    if (bytes == nullptr || size < kNxCookedMeshHeaderSize)
        return FailCookedRead(reason, "the cooked mesh stream is shorter than its header");
    if (std::memcmp(bytes, kNxCookedMeshMagic, sizeof(kNxCookedMeshMagic)) != 0)
        return FailCookedRead(reason, "the bytes are not a cooked mesh stream");
    if (ReadCookedWord(bytes + 4) != kNxCookedMeshVersion)
        return FailCookedRead(reason, "the cooked mesh stream has a version this kit does not read");
    if (ReadCookedWord(bytes + 8) != static_cast<uint32_t>(expected))
        return FailCookedRead(reason, "the cooked mesh stream holds another kind of mesh");
    const uint32_t pointCount = ReadCookedWord(bytes + 12);
    const uint32_t triangleCount = ReadCookedWord(bytes + 16);
    if (pointCount < 3 || pointCount > kNxMaxCookedPoints || triangleCount > kNxMaxCookedTriangles)
        return FailCookedRead(reason, "the cooked mesh stream's counts are out of range");
    if (expected == NxCookedMeshKind::Triangle ? triangleCount == 0 : triangleCount != 0)
        return FailCookedRead(reason, "the cooked mesh stream's triangle count does not fit its kind");
    const uint64_t expectedSize =
        kNxCookedMeshHeaderSize + uint64_t(pointCount) * sizeof(NxVec3) + uint64_t(triangleCount) * 3 * sizeof(uint32_t);
    if (expectedSize != size)
        return FailCookedRead(reason, "the cooked mesh stream's length does not match its counts");

    const NxVec3 low = ReadCookedVec3(bytes + 20);
    const NxVec3 high = ReadCookedVec3(bytes + 32);
    if (!NxIsFinite(low) || !NxIsFinite(high) || !InsideCookedBounds(low, low, high))
        return FailCookedRead(reason, "the cooked mesh stream's bounds are not finite or inverted");
    out.kind = expected;
    out.boundsMin = low;
    out.boundsMax = high;
    out.points.resize(pointCount);
    const uint8_t* cursor = bytes + kNxCookedMeshHeaderSize;
    for (NxVec3& point : out.points)
    {
        point = ReadCookedVec3(cursor);
        cursor += sizeof(NxVec3);
        // InsideCookedBounds() is false for NaN too.
        if (!InsideCookedBounds(point, low, high))
            return FailCookedRead(reason, "a point of the cooked mesh stream lies outside its bounds");
    }
    out.triangles.resize(size_t(triangleCount) * 3);
    if (!out.triangles.empty())
        std::memcpy(out.triangles.data(), cursor, out.triangles.size() * sizeof(uint32_t));
    for (uint32_t index : out.triangles)
        if (index >= pointCount)
            return FailCookedRead(reason, "a triangle of the cooked mesh stream names a point past its points");
    return true;
}

bool NxReadCookedMesh(NxStream& stream, NxCookedMeshKind expected, NxCookedMesh& out, const char** reason)
{
    std::vector<uint8_t> bytes(kNxCookedMeshHeaderSize);
    if (!stream.readBuffer(bytes.data(), bytes.size()))
    {
        *reason = "the stream ends inside the header";
        return false;
    }
    uint32_t counts[2];
    std::memcpy(counts, bytes.data() + 12, sizeof(counts));
    if (counts[0] > kNxMaxCookedPoints || counts[1] > kNxMaxCookedTriangles)
    {
        *reason = "the counts are past the limits";
        return false;
    }
    const size_t rest = size_t(counts[0]) * sizeof(NxVec3) + size_t(counts[1]) * 3 * sizeof(uint32_t);
    bytes.resize(kNxCookedMeshHeaderSize + rest);
    if (!stream.readBuffer(bytes.data() + kNxCookedMeshHeaderSize, rest))
    {
        *reason = "the stream ends before the points and triangles";
        return false;
    }
    return NxReadCookedMesh(bytes.data(), bytes.size(), expected, out, reason);
}
