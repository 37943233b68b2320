#pragma once
// A device whose dynamic buffer keeps every block, and a fixture with particle systems, a
// current camera and that device, for the particle drawing tests.
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Every reserved block with what was written into it and how it was drawn.
class BlockRecordingVBO : public DynamicVBO
{
public:
    struct Block
    {
        uint32_t channelMask = 0;
        uint32_t maxVertices = 0;
        uint32_t maxIndices = 0;
        int blockType = -1;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        uint32_t releasedVertices = 0;
        uint32_t releasedIndices = 0;
        bool drawn = false;
        Matrix4x4f viewAtDraw;
        Matrix4x4f worldAtDraw;
    };

    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override
    {
        if (refuseFrom >= 0 && static_cast<int>(blocks.size()) >= refuseFrom)
            return false;
        Block& block = blocks.emplace_back();
        block.channelMask = channelMask;
        block.maxVertices = maxVertices;
        block.maxIndices = maxIndices;
        block.blockType = blockType;
        block.vertices.assign(static_cast<size_t>(maxVertices) * GetDefaultVertexStride(channelMask), 0xCD);
        block.indices.assign(maxIndices, 0xCDCD);
        *outVertices = block.vertices.data();
        *outIndices = block.indices.data();
        return true;
    }
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override
    {
        blocks.back().releasedVertices = vertexCount;
        blocks.back().releasedIndices = indexCount;
    }
    void DrawBlock(const ShaderChannelMap&) override
    {
        blocks.back().drawn = true;
        blocks.back().viewAtDraw = Matrix4x4f(device->GetViewMatrix());
        blocks.back().worldAtDraw = Matrix4x4f(device->GetWorldMatrix());
    }

    std::vector<Block> blocks;
    // Blocks from this index on are refused; -1 refuses none.
    int refuseFrom = -1;
    GfxDevice* device = nullptr;
};

class ParticleRecordingDevice : public RecordingGfxDevice
{
public:
    ParticleRecordingDevice() { blocks.device = this; }
    DynamicVBO& GetDynamicVBO() override { return blocks; }
    DynamicVBO* GetDynamicVBOIfCreated() override { return &blocks; }
    void AddBatchingStats(int triangles, int vertices, int drawCalls) override
    {
        batchStats.push_back({triangles, vertices, drawCalls});
    }

    struct BatchStats
    {
        int triangles, vertices, objects;
    };
    BlockRecordingVBO blocks;
    std::vector<BatchStats> batchStats;
};

class ParticleDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        m_PreviousDevice = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&device);
        channels.sourceMask = 47;
    }
    void TearDown() override
    {
        GetCameraRegistry().SetCurrentCamera(nullptr);
        for (GameObject* gameObject : m_Objects)
            DestroyObjectChecked(gameObject, true);
        SetCurrentGfxDevice(m_PreviousDevice);
    }

    GameObject* NewObject(const char* name, GameObject* parent)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform());
        else
            m_Objects.push_back(gameObject);
        return gameObject;
    }

    // A system with its renderer, or (withRenderer false) one that a parent's renderer draws.
    ParticleSystem& AddSystem(const char* name, GameObject* parent = nullptr, bool withRenderer = true)
    {
        GameObject* gameObject = NewObject(name, parent);
        auto* system = static_cast<ParticleSystem*>(AddComponentByName(*gameObject, "ParticleSystem", nullptr));
        EXPECT_NE(system, nullptr);
        if (!withRenderer)
        {
            if (Component* renderer = gameObject->FindComponentExact(ParticleSystemRenderer::kClassID))
                DestroyObjectChecked(renderer, true);
        }
        return *system;
    }

    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *static_cast<ParticleSystemRenderer*>(
            system.GetGameObject()->FindComponentExact(ParticleSystemRenderer::kClassID));
    }

    // n live particles, particle i at position(i), unit size, white, with seed i.
    static void Fill(ParticleSystem& system, size_t n,
                     const std::function<Vector3f(size_t)>& position = [](size_t) { return Vector3f(0, 0, 0); })
    {
        ParticleBuffer& particles = system.GetParticles();
        particles.SetParticleCount(n);
        for (size_t i = 0; i < n; ++i)
        {
            particles.position[i] = position(i);
            particles.velocity[i] = Vector3f(0, 0, 0);
            particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = 0.0f;
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA(255, 255, 255, 255);
            particles.randomSeed[i] = static_cast<uint32_t>(i);
            particles.lifetime[i] = 5.0f;
            particles.startLifetime[i] = 5.0f;
        }
    }

    // A camera at the origin looking down +z, made current.
    Camera* MakeCurrentCamera()
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        m_Objects.push_back(gameObject);
        auto* camera = static_cast<Camera*>(gameObject->FindComponentExact(Camera::kClassID));
        GetCameraRegistry().SetCurrentCamera(camera);
        return camera;
    }

    std::vector<uint32_t> QuadsPerBlock() const
    {
        std::vector<uint32_t> quads;
        for (const BlockRecordingVBO::Block& block : device.blocks.blocks)
            quads.push_back(block.releasedVertices / 4);
        return quads;
    }

    ParticleRecordingDevice device;
    ShaderChannelMap channels;

private:
    GfxDevice* m_PreviousDevice = nullptr;
    std::vector<GameObject*> m_Objects;
};
