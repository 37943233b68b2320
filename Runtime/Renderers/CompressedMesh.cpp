#include "Runtime/Renderers/CompressedMesh.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Renderers/FullPrecisionVertices.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshChannels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
using namespace MeshChannels;

// Skin weights are stored in 1/31 steps; the stored weights of a vertex sum to 31.
constexpr uint32_t kWeightSteps = 31;
// A compressed stream claiming more items than this is damaged: even 0-bit streams (a
// constant value) must not make a reader allocate without bound.
constexpr uint32_t kMaxCompressedItems = 1u << 22;
// Bind poses are not tied to the vertex count; more bones than 16-bit indices could name is damage.
constexpr uint32_t kMaxBindPoses = 65536;
// A vertex stores at most three weights and four bone indices.
constexpr uint32_t kMaxInfluencesPerVertex = 4;
constexpr int kFloatsPerMatrix = 16;

struct LevelBits
{
    int positions;
    int uvs;
    int normals;
};

LevelBits BitsForLevel(int level)
{
    switch (level)
    {
    case 1: return {20, 16, 8};
    case 2: return {16, 10, 8};
    case 3: return {10, 8, 6};
    default: return {0, 0, 0};
    }
}

template <class T>
struct TempArray : DynamicArray<T>
{
    explicit TempArray(size_t count) : DynamicArray<T>(kMemTempAlloc) { this->ResizeWithValue(count, T{}); }
    bool Holds(size_t count) const { return this->size() == count; }
};

// Packs one channel read as floats: components [first, first + items) of each vertex.
template <class T>
void PackChannel(PackedFloatVector& out, const VertexData& data, int channel, int items, int bits, bool adaptive)
{
    const StridedChannel<T> values = data.ChannelBegin<T>(channel);
    out.PackFloats(reinterpret_cast<const float*>(values.pointer), items, static_cast<int>(values.stride),
                   static_cast<int>(data.GetVertexCount()), bits, adaptive);
}

// Writes float components into a channel of whatever format the mesh chose for it.
void StoreComponents(const VertexData& data, int channel, uint32_t vertex, const float* values, int count)
{
    const StridedChannel<uint8_t> base = data.ChannelBegin<uint8_t>(channel);
    if (!base)
        return;
    const ChannelInfo& info = data.GetChannel(channel);
    uint8_t* at = &base[vertex];
    const int n = std::min<int>(count, info.dimension);
    for (int i = 0; i < n; ++i)
        switch (static_cast<VertexChannelFormat>(info.format))
        {
        case VertexChannelFormat::Float: std::memcpy(at + 4 * i, values + i, 4); break;
        case VertexChannelFormat::Float16:
        {
            const uint16_t half = FloatToHalf(values[i]);
            std::memcpy(at + 2 * i, &half, 2);
            break;
        }
        case VertexChannelFormat::Byte:
            at[i] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(values[i], -1.0f, 1.0f) * 127.0f)));
            break;
        default: break;
        }
}

class MeshDecompressor
{
public:
    MeshDecompressor(const CompressedMesh& compressed, Mesh& mesh) : m_In(compressed), m_Mesh(mesh) {}
    void Run();

private:
    void Drop(const char* what) const
    {
        const std::string message = "Mesh '" + m_Mesh.GetName() + "': the compressed stream of its " + what + " is damaged and was dropped";
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, m_Mesh.GetInstanceID());
    }
    template <class Vector>
    bool Usable(const Vector& vector, const char* what) const
    {
        if (vector.m_NumItems == 0)
            return false;
        if (vector.IsConsistent() && vector.m_NumItems <= kMaxCompressedItems)
            return true;
        Drop(what);
        return false;
    }
    template <class Vector>
    bool UsableWithCount(const Vector& vector, uint64_t expected, const char* what) const
    {
        if (!Usable(vector, what))
            return false;
        if (vector.m_NumItems == expected)
            return true;
        Drop(what);
        return false;
    }
    // Two items per vertex with signsPerVertex signs each; absent values are no fault.
    bool WithSigns(const PackedFloatVector& values, const PackedIntVector& signs, uint32_t signsPerVertex,
                   const char* what) const
    {
        if (values.m_NumItems == 0)
            return false;
        const uint64_t n = m_VertexCount;
        if (values.IsConsistent() && signs.IsConsistent() && values.m_NumItems == 2 * n &&
            signs.m_NumItems == signsPerVertex * n)
            return true;
        Drop(what);
        return false;
    }
    void Indices();
    void Vertices();
    void BindPoses();
    void Skin();

    const CompressedMesh& m_In;
    Mesh& m_Mesh;
    uint32_t m_VertexCount = 0;
};

void MeshDecompressor::Run()
{
    m_VertexCount = 0;
    if (Usable(m_In.m_Vertices, "vertex positions"))
    {
        if (m_In.m_Vertices.m_NumItems / 3 > Mesh::kMaxVertexCount)
            Drop("vertex positions");
        else
            m_VertexCount = m_In.m_Vertices.m_NumItems / 3;
    }
    Indices();
    Vertices();
    BindPoses();
    Skin();
}

void MeshDecompressor::Indices()
{
    std::vector<uint8_t>& buffer = m_Mesh.GetIndexBuffer();
    buffer.clear();
    if (!Usable(m_In.m_Triangles, "index buffer"))
        return;
    TempArray<uint16_t> indices(m_In.m_Triangles.m_NumItems);
    if (!indices.Holds(m_In.m_Triangles.m_NumItems) || !m_In.m_Triangles.UnpackUInt16s(indices.data()))
        return;
    for (uint16_t index : indices)
        if (index >= m_VertexCount)
        {
            Drop("index buffer (an index reaches past the vertices)");
            return;
        }
    buffer.resize(indices.size() * 2);
    std::memcpy(buffer.data(), indices.data(), buffer.size());
}

void MeshDecompressor::Vertices()
{
    const uint32_t n = m_VertexCount;
    uint32_t mask = n != 0 ? 1u << kVertex : 0u;
    const bool normals = n != 0 && WithSigns(m_In.m_Normals, m_In.m_NormalSigns, 1, "normals");
    const bool tangents = n != 0 && WithSigns(m_In.m_Tangents, m_In.m_TangentSigns, 2, "tangents");
    const bool colors = n != 0 && UsableWithCount(m_In.m_Colors, n, "colours");
    bool uv = n != 0 && Usable(m_In.m_UV, "UVs");
    if (uv && m_In.m_UV.m_NumItems != 2ull * n && m_In.m_UV.m_NumItems != 4ull * n)
    {
        Drop("UVs");
        uv = false;
    }
    const bool secondUV = uv && m_In.m_UV.m_NumItems == 4ull * n;
    mask |= normals ? 1u << kNormal : 0u;
    mask |= tangents ? 1u << kTangent : 0u;
    mask |= colors ? 1u << kColor : 0u;
    mask |= uv ? 1u << kTexCoord0 : 0u;
    mask |= secondUV ? 1u << kTexCoord1 : 0u;
    m_Mesh.ReformatVertices(n, mask, m_Mesh.ChooseStreamLayout(), m_Mesh.ChooseChannelFormats());
    if (n == 0)
        return;
    const VertexData& data = m_Mesh.GetVertexData();

    TempArray<float> values(4ull * n);
    if (!values.Holds(4ull * n))
        return;
    float* v = values.data();
    auto store = [&](int channel, int components) {
        for (uint32_t i = 0; i < n; ++i)
            StoreComponents(data, channel, i, v + size_t(i) * components, components);
    };
    if (m_In.m_Vertices.UnpackFloats(v, 3, 12, 0, static_cast<int>(n)))
        store(kVertex, 3);
    if (uv && m_In.m_UV.UnpackFloats(v, 2, 8, 0, static_cast<int>(n)))
        store(kTexCoord0, 2);
    if (secondUV && m_In.m_UV.UnpackFloats(v, 2, 8, static_cast<int>(2 * n), static_cast<int>(n)))
        store(kTexCoord1, 2);

    TempArray<uint32_t> signs(2ull * n);
    if (!signs.Holds(2ull * n))
        return;
    // z from x and y on the unit sphere; outside it, x and y are pulled back onto its equator.
    auto rebuild = [](float& x, float& y, uint32_t sign) {
        const float zz = 1.0f - x * x - y * y;
        float z = 0.0f;
        if (zz >= 0.0f)
            z = std::sqrt(zz);
        else
        {
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
        }
        return sign == 0 ? -z : z;
    };
    if (normals && m_In.m_Normals.UnpackFloats(v, 2, 8, 0, static_cast<int>(n)) &&
        m_In.m_NormalSigns.UnpackInts(signs.data()))
        for (uint32_t i = 0; i < n; ++i)
        {
            float normal[3] = {v[2 * i], v[2 * i + 1], 0.0f};
            normal[2] = rebuild(normal[0], normal[1], signs[i]);
            StoreComponents(data, kNormal, i, normal, 3);
        }
    if (tangents && m_In.m_Tangents.UnpackFloats(v, 2, 8, 0, static_cast<int>(n)) &&
        m_In.m_TangentSigns.UnpackInts(signs.data()))
        for (uint32_t i = 0; i < n; ++i)
        {
            float tangent[4] = {v[2 * i], v[2 * i + 1], 0.0f, signs[2 * i + 1] != 0 ? 1.0f : -1.0f};
            tangent[2] = rebuild(tangent[0], tangent[1], signs[2 * i]);
            StoreComponents(data, kTangent, i, tangent, 4);
        }
    if (colors && m_In.m_Colors.UnpackInts(signs.data()))
        if (const StridedChannel<ColorRGBA> out = data.ChannelBegin<ColorRGBA>(kColor))
            for (uint32_t i = 0; i < n; ++i)
                out[i] = ColorRGBA::FromPacked(signs[i]);
}

void MeshDecompressor::BindPoses()
{
    if (!Usable(m_In.m_BindPoses, "bind poses"))
        return;
    const uint32_t count = m_In.m_BindPoses.m_NumItems / kFloatsPerMatrix;
    if (count > kMaxBindPoses)
    {
        Drop("bind poses");
        return;
    }
    std::vector<Matrix4x4f>& poses = m_Mesh.GetBindPoses();
    poses.assign(count, Matrix4x4f());
    for (Matrix4x4f& pose : poses)
        std::memset(static_cast<void*>(&pose), 0, sizeof(pose));
    static_assert(sizeof(Matrix4x4f) == kFloatsPerMatrix * sizeof(float));
    if (count != 0)
        m_In.m_BindPoses.UnpackFloats(reinterpret_cast<float*>(poses.data()), kFloatsPerMatrix, sizeof(Matrix4x4f), 0,
                                      static_cast<int>(count));
}

void MeshDecompressor::Skin()
{
    std::vector<BoneInfluence>& skin = m_Mesh.GetSkin();
    skin.clear();
    if (!Usable(m_In.m_Weights, "skin weights"))
        return;
    if (!Usable(m_In.m_BoneIndices, "skin weights"))
    {
        Drop("skin weights");
        return;
    }
    const uint32_t weightCount = m_In.m_Weights.m_NumItems;
    const uint32_t boneCount = m_In.m_BoneIndices.m_NumItems;
    if (uint64_t(weightCount) > uint64_t(m_VertexCount) * kMaxInfluencesPerVertex ||
        uint64_t(boneCount) > uint64_t(m_VertexCount) * kMaxInfluencesPerVertex)
    {
        Drop("skin weights");
        return;
    }
    TempArray<uint32_t> weights(weightCount);
    TempArray<uint32_t> bones(boneCount);
    if (!weights.Holds(weightCount) || !bones.Holds(boneCount) || !m_In.m_Weights.UnpackInts(weights.data()) ||
        !m_In.m_BoneIndices.UnpackInts(bones.data()))
        return;
    std::vector<BoneInfluence> built(m_VertexCount);
    uint32_t vertex = 0, slot = 0, sum = 0, bone = 0;
    bool damaged = false;
    for (uint32_t w = 0; w < weightCount && !damaged; ++w)
    {
        // Every stored weight names a bone of its own vertex.
        if (vertex >= m_VertexCount || bone >= boneCount || weights[w] > kWeightSteps || bones[bone] > INT32_MAX)
        {
            damaged = true;
            break;
        }
        BoneInfluence& influence = built[vertex];
        influence.weight[slot] = static_cast<float>(weights[w]) / kWeightSteps;
        influence.boneIndex[slot] = static_cast<int32_t>(bones[bone++]);
        sum += weights[w];
        ++slot;
        if (sum >= kWeightSteps)
        {
            ++vertex;
            slot = sum = 0;
        }
        else if (slot == 3)
        {
            if (bone >= boneCount || bones[bone] > INT32_MAX)
            {
                damaged = true;
                break;
            }
            influence.weight[3] = static_cast<float>(kWeightSteps - sum) / kWeightSteps;
            influence.boneIndex[3] = static_cast<int32_t>(bones[bone++]);
            ++vertex;
            slot = sum = 0;
        }
    }
    if (damaged || vertex != m_VertexCount || slot != 0 || bone != boneCount)
    {
        Drop("skin weights");
        return;
    }
    skin.swap(built);
}
} // namespace

void CompressMesh(CompressedMesh& out, Mesh& mesh, int level)
{
    const LevelBits bits = BitsForLevel(level);
    VertexData scratch;
    const VertexData& data = FullPrecisionVertices(mesh.GetVertexData(), scratch);
    const uint32_t n = data.GetDataPtr() != nullptr ? data.GetVertexCount() : 0;
    const uint32_t mask = n != 0 ? data.GetChannelMask() : 0;
    const auto has = [&](int channel) { return ((mask >> channel) & 1u) != 0; };

    if (has(kVertex))
        PackChannel<Vector3f>(out.m_Vertices, data, kVertex, 3, bits.positions, false);
    const std::vector<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    {
        TempArray<uint16_t> indices(indexBuffer.size() / 2);
        if (!indices.empty())
            std::memcpy(indices.data(), indexBuffer.data(), indices.size() * 2);
        out.m_Triangles.PackUInt16s(indices.data(), static_cast<uint32_t>(indices.size()));
    }
    if (has(kTexCoord0))
    {
        const bool both = has(kTexCoord1);
        TempArray<Vector2f> uvs(both ? 2ull * n : n);
        const StridedChannel<Vector2f> first = data.ChannelBegin<Vector2f>(kTexCoord0);
        const StridedChannel<Vector2f> second = data.ChannelBegin<Vector2f>(kTexCoord1);
        for (uint32_t v = 0; v < n; ++v)
        {
            uvs[v] = first[v];
            if (both)
                uvs[n + v] = second[v];
        }
        out.m_UV.PackFloats(reinterpret_cast<const float*>(uvs.data()), 2, sizeof(Vector2f),
                            static_cast<int>(uvs.size()), bits.uvs, true);
    }
    else if (has(kTexCoord1))
    {
        ReportLogMessage("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                         "UVs will be dropped.",
                         0, __FILE__, __LINE__, kLogModeError, mesh.GetInstanceID());
    }
    if (has(kNormal))
    {
        PackChannel<Vector3f>(out.m_Normals, data, kNormal, 2, bits.normals, false);
        TempArray<uint32_t> signs(n);
        const StridedChannel<Vector3f> normals = data.ChannelBegin<Vector3f>(kNormal);
        for (uint32_t v = 0; v < n; ++v)
            signs[v] = normals[v].z > 0.0f ? 1u : 0u;
        out.m_NormalSigns.PackInts(signs.data(), n);
    }
    if (has(kTangent))
    {
        PackChannel<Vector4f>(out.m_Tangents, data, kTangent, 2, bits.normals, false);
        TempArray<uint32_t> signs(2ull * n);
        const StridedChannel<Vector4f> tangents = data.ChannelBegin<Vector4f>(kTangent);
        for (uint32_t v = 0; v < n; ++v)
        {
            signs[2 * v] = tangents[v].z > 0.0f ? 1u : 0u;
            signs[2 * v + 1] = tangents[v].w > 0.0f ? 1u : 0u;
        }
        out.m_TangentSigns.PackInts(signs.data(), 2 * n);
    }
    if (has(kColor))
    {
        TempArray<uint32_t> colors(n);
        const StridedChannel<ColorRGBA> values = data.ChannelBegin<ColorRGBA>(kColor);
        for (uint32_t v = 0; v < n; ++v)
            colors[v] = values[v].GetPacked();
        out.m_Colors.PackInts(colors.data(), n);
    }
    const std::vector<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty())
    {
        std::vector<uint32_t> weights, bones;
        weights.reserve(skin.size() * 4);
        bones.reserve(skin.size() * 4);
        for (const BoneInfluence& influence : skin)
        {
            int last = 0;
            for (int j = 3; j > 0 && last == 0; --j)
                if (influence.weight[j] != 0.0f)
                    last = j;
            uint32_t sum = 0;
            for (int j = 0; j < 3 && j <= last && sum <= kWeightSteps - 1; ++j)
            {
                const auto q = static_cast<uint32_t>(std::clamp(influence.weight[j], 0.0f, 1.0f) * kWeightSteps);
                weights.push_back(q);
                bones.push_back(static_cast<uint32_t>(influence.boneIndex[j]));
                sum += q;
            }
            if (last == 3 && sum <= kWeightSteps - 1)
                bones.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
            else if (last <= 2 && sum <= kWeightSteps - 1)
                weights.back() += kWeightSteps - sum;
        }
        out.m_Weights.PackInts(weights.data(), static_cast<uint32_t>(weights.size()));
        out.m_BoneIndices.PackInts(bones.data(), static_cast<uint32_t>(bones.size()));
    }
}

void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh)
{
    MeshDecompressor(compressed, mesh).Run();
}
