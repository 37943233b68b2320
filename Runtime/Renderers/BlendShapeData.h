#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <string>
#include <vector>

// The hash channels keep of their names (and blend-shape curves of theirs): the CRC-32 of the
// name's bytes.
uint32_t ComputeBlendShapeNameHash(const std::string& name);

// One mesh vertex moved by a blend shape: offsets of position, normal and tangent.
struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex", kMetaFloatMembers);
        transfer.Transfer(normal, "normal", kMetaFloatMembers);
        transfer.Transfer(tangent, "tangent", kMetaFloatMembers);
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(BlendShapeVertex) == 40);

// A shape: its slice of the blend-shape vertices.
struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

// A named channel: its run of shapes (frames).
struct MeshBlendShapeChannel
{
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

// A mesh's blend shapes as stored; the skinning code reads them.
struct BlendShapeData
{
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    // One per shape: the weight at which it applies fully.
    std::vector<float> fullWeights;

    bool Empty() const { return vertices.empty() && shapes.empty() && channels.empty() && fullWeights.empty(); }
    // The channel's name; empty for an index outside the channels.
    const std::string& GetChannelName(int32_t index) const;
    // The first channel with exactly this name or name hash; -1 when none has it.
    int32_t FindChannelByName(const std::string& name) const;
    int32_t FindChannelByNameHash(uint32_t hash) const;

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};
