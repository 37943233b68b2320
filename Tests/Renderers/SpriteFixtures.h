#pragma once
// Sprites, textures and game objects with sprite, line and trail renderers, and a recording
// device that keeps every block its dynamic buffer closes and every property block it is given.
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Renderers/RendererFixture.h"

#include <cstring>
#include <vector>

// What one closed block of the dynamic buffer held.
struct ClosedBlock
{
    uint32_t channelMask = 0;
    int blockType = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    bool drawn = false;
};

class BlockRecordingVBO : public RecordingDynamicVBO
{
public:
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override
    {
        RecordingDynamicVBO::ReleaseBlock(vertexCount, indexCount);
        ClosedBlock block;
        block.channelMask = acquiredMask;
        block.blockType = acquiredBlockType;
        const size_t stride = static_cast<size_t>(GetDefaultVertexStride(acquiredMask));
        block.vertices.assign(vertices.begin(), vertices.begin() + std::min(vertices.size(), vertexCount * stride));
        block.indices.assign(indices.begin(), indices.begin() + std::min<size_t>(indices.size(), indexCount));
        block.vertexCount = vertexCount;
        block.indexCount = indexCount;
        closed.push_back(block);
    }
    void DrawBlock(const ShaderChannelMap& channels) override
    {
        RecordingDynamicVBO::DrawBlock(channels);
        if (!closed.empty())
            closed.back().drawn = true;
    }
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override
    {
        ++acquired;
        if (refuse)
            return false;
        return RecordingDynamicVBO::AcquireBlock(channelMask, maxVertices, maxIndices, blockType, outVertices,
                                                 outIndices);
    }

    std::vector<ClosedBlock> closed;
    int acquired = 0;
    bool refuse = false;
};

// The recording device with the block recorder as its dynamic buffer; it keeps the property
// values (the first float of each record) each SetMaterialProperties call brought.
class SpriteRecordingDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    DynamicVBO* GetDynamicVBOIfCreated() override { return &vbo; }
    void SetMaterialProperties(const MaterialPropertyBlock& block) override
    {
        GfxDevice::SetMaterialProperties(block);
        std::vector<float> firsts;
        for (size_t d = 0; d + 2 < block.descriptorCount; d += 3)
            firsts.push_back(block.values[block.descriptors[d + 2]][0]);
        propertyCalls.push_back(firsts);
    }

    BlockRecordingVBO vbo;
    std::vector<std::vector<float>> propertyCalls;
};

class CurrentSpriteDevice
{
public:
    CurrentSpriteDevice() : m_Previous(GetCurrentGfxDevice()) { SetCurrentGfxDevice(&device); }
    ~CurrentSpriteDevice() { SetCurrentGfxDevice(m_Previous); }

    SpriteRecordingDevice device;

private:
    GfxDevice* m_Previous;
};

inline bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// A strip vertex read back from a closed block.
inline StripVertex StripVertexAt(const ClosedBlock& block, size_t index)
{
    StripVertex vertex;
    std::memcpy(&vertex, block.vertices.data() + index * sizeof(StripVertex), sizeof(StripVertex));
    return vertex;
}

class SpriteRendererTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        TrailRenderer::RegisterMessageHandlers();
        BuildMessageTables();
    }

    Texture2D* MakeTexture(int width, int height)
    {
        Texture2D* texture = Make<Texture2D>();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
        return texture;
    }

    // A sprite of `indexCount` indices over four vertices of a unit quad (two triangles when
    // the count is 6), 100 pixels per unit over a 100 x 100 rectangle.
    Sprite* MakeSprite(Texture2D* texture, uint32_t indexCount = 6, const char* name = "Sprite")
    {
        Sprite* sprite = Make<Sprite>();
        sprite->SetName(name);
        sprite->SetRect(Rectf(0, 0, 100, 100));
        SpriteRenderData& data = sprite->GetRenderDataForWriting();
        data.texture = PPtr<Texture2D>(texture);
        data.vertices = {{{-0.5f, -0.5f, 0}, {0, 0}}, {{0.5f, -0.5f, 0}, {1, 0}}, {{0.5f, 0.5f, 0}, {1, 1}},
                         {{-0.5f, 0.5f, 0}, {0, 1}}};
        static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t i = 0; i < indexCount; ++i)
            data.indices.push_back(kQuad[i % 6]);
        return sprite;
    }

    // An object with a transform and the component, awakened and activated as a loaded scene.
    template <class T>
    T* MakeRendererObject(const Vector3f& position = Vector3f(0, 0, 0), const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GameObject* gameObject = Make<GameObject>();
        Transform* transform = Make<Transform>();
        T* renderer = Make<T>();
        transform->SetLocalPosition(position);
        transform->SetLocalScale(scale);
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(renderer);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        renderer->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        return renderer;
    }

    SpriteRenderer* MakeSpriteObject(Sprite* sprite, const Vector3f& position = Vector3f(0, 0, 0),
                                     const Vector3f& scale = Vector3f(1, 1, 1))
    {
        SpriteRenderer* renderer = MakeRendererObject<SpriteRenderer>(position, scale);
        renderer->SetSprite(sprite != nullptr ? sprite->GetInstanceID() : 0);
        return renderer;
    }
};
