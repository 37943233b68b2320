#pragma once

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

struct HaloEntry
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    ColorRGBA color{0, 0, 0, 255};
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerBit = 1;
};

// One vertex of the halo strip: camera-space position, 8-bit colour, texture coordinate.
struct HaloVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == 24);

constexpr int kHaloVertexCount = 21;
// The strip of every halo fits in one 16-bit-indexable range: 3120 x 21 = 65520 vertices.
constexpr size_t kMaxDrawnHalos = 3120;

// The scene's halos (from Halo components and lights), drawn by every camera's render loop in
// one strip when its queue walk reaches queue 3000.
class HaloManager : public LevelGameManager, public CustomQueueRenderer
{
public:
    using Base = LevelGameManager;
    static constexpr int32_t kClassID = 127;
    static constexpr int32_t kBaseClassID = 3;
    static constexpr const char* kClassName = "HaloManager";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kRenderQueue = 3000;

    HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~HaloManager() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS
    void RenderCustom(CullResults& cullResults) override { Render(cullResults); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();

    // 1 for an empty list, else one past the last entry's handle.
    int32_t AddHalo();
    void UpdateHalo(int32_t handle, const ColorRGBA& color, uint32_t layerBit, const Vector3f& position, float size);
    void RemoveHalo(int32_t handle);
    const std::vector<HaloEntry>& GetHalos() const { return m_Halos; }
    // Draws the halos for the registry's current camera.
    void Render(CullResults& cullResults);

private:
    std::vector<HaloEntry> m_Halos;
};

// The scene's halo manager; null when the scene has none.
HaloManager* GetHaloManager();

// The colour of a halo at camera-space depth z: unchanged from two sizes out, fading to black
// and transparent toward one size.
ColorRGBA FadeHaloColor(ColorRGBA color, float z, float size);
// Writes the 21 strip vertices of one halo at camera-space (x, y, z); false (nothing written)
// when the halo is too close to the camera plane or behind it.
bool WriteHaloVertices(const Vector3f& cameraPosition, ColorRGBA color, float size, HaloVertex* out);
