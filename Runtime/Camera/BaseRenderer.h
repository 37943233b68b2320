#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Gfx/TextureID.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

class BatchableRenderer;
enum class BatchRendererKind : uint8_t;
class GfxDevice;
class LightmapSettings;
class LODGroup;
class Material;
class Object;
class Shader;
class ShaderChannelMap;

// The kinds of renderer the loops tell apart.
constexpr uint8_t kRendererTypeIntermediate = 9;

// Lightmap index values with a meaning of their own.
constexpr uint8_t kLightmapIndexNone = 255;
constexpr uint8_t kLightmapIndexNotLightmapped = 254;

// One per-renderer property value: rows x columns floats at `offset` floats into the values.
struct PassSelection;

// What a render loop found for a renderer's entry, kept from call to call so that an unchanged
// renderer costs one comparison instead of its pass selection and field reads. It holds while
// `epoch` is the loop's selection epoch (renewed whenever any shader's form or the loop's
// options change) and the entry names the same shader, subshader and static batch key (and,
// where the loop finds it otherwise than from the renderer, the same lightmap state);
// setting any renderer field it was made from clears it.
struct RendererLoopMemo
{
    // 0: holds nothing.
    uint64_t epoch = 0;
    const Shader* shader = nullptr;
    const PassSelection* selection = nullptr;
    // The entry's fields from its queue to its static batch key as they lie in it (its
    // subshader among them), compared whole.
    uint64_t entryFields[2] = {};
    // The renderer's part of the loops' object record, laid out as there.
    int32_t lightmapIndex = -1;
    uint32_t propertyHash = 0;
    Vector4f lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint8_t rendererKind = 0;
    BatchRendererKind batchKind{};
    bool castShadows = false;
    bool customProperties = false;
    bool inLODGroup = false;
    // In the record's gap before the pointer (copied there with the rest, read by nothing).
    bool lightmapped = false;
    BatchableRenderer* batchable = nullptr;
};

struct CustomPropertyRecord
{
    int32_t nameID = 0;
    uint8_t rows = 0;
    uint8_t columns = 0;
    int32_t offset = 0;
    // The one value holds the bits of a texture's instance ID: the texture the property takes.
    bool isTexture = false;
};

// Property values a renderer draws with instead of its material's. The storage belongs to
// whoever points the renderer at it.
struct CustomPropertyBlock
{
    const CustomPropertyRecord* records = nullptr;
    int32_t recordCount = 0;
    const float* values = nullptr;
    int32_t valueCount = 0;
};

// The part of every drawable thing that culling and the render loops work with: lightmap
// index and tiling, cached world matrix and bounds (recomputed only when marked dirty), the
// shadow flags, the custom property block and the sorting key. Renderer components contain
// one; the draw-once intermediate renderers are one.
class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void Render(int32_t subMesh, const ShaderChannelMap& channels) = 0;
    // Recomputes the world matrix, transform type, inverse scale and world bounds.
    virtual void UpdateTransformInfo() = 0;
    // A renderer component also tells its game object ("OnBecameVisible"/"OnBecameInvisible").
    virtual void BecameVisible() { m_Visible = true; }
    virtual void BecameInvisible() { m_Visible = false; }
    // A camera is about to draw the renderer: a renderer component sends "OnWillRenderObject"
    // to its game object.
    virtual void WillRenderObject() {}
    virtual int32_t GetLayer() const = 0;
    virtual float GetSortingOffset() const { return 0.0f; }
    virtual int32_t GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int32_t index) const = 0;
    virtual int32_t GetSubMeshIndex(int32_t materialIndex) const { return materialIndex; }
    virtual uintptr_t GetStaticBatchKey() const { return 0; }
    virtual uint32_t GetCombinedMeshKey() const { return 0; }
    virtual int32_t GetSecondarySortKey() const { return 0; }
    // Whether the renderer is lit by light probes instead of baked lightmaps.
    virtual bool UsesLightProbes() const { return false; }
    // Where the renderer samples the light probes: its anchor's position, else the given point
    // (the centre of its world bounds).
    virtual Vector3f GetLightProbePosition(const Vector3f& point) const { return point; }
    // The probe cell the renderer was last found in (-1 when none); the probe search starts there.
    virtual int32_t GetLastLightProbeTetrahedron() const { return -1; }
    virtual void SetLastLightProbeTetrahedron(int32_t) {}

    // The world bounds, brought up to date first when the transform or bounds changed.
    const AABB& GetWorldAABB();
    const AABB& GetCachedWorldAABB() const { return m_WorldAABB; }

    uint8_t GetRendererType() const { return m_RendererType; }
    // The renderer's side the loops' dynamic batch takes; null for renderers that only draw one
    // by one. Kept as a field: a cross cast, or a virtual call, would run on every draw.
    BatchableRenderer* GetBatchable() const { return m_Batchable; }
    // The batch kind the batchable side reports, kept beside it for the same reason.
    BatchRendererKind GetBatchableKind() const { return m_BatchableKind; }
    // 255 ("none") reads as -1.
    int32_t GetLightmapIndex() const { return m_LightmapIndex == kLightmapIndexNone ? -1 : m_LightmapIndex; }
    // -1 is "none"; any other value above 255 is refused with an error and stored as "none".
    void SetLightmapIndex(int32_t index);
    bool IsLightmapped() const { return m_LightmapIndex < kLightmapIndexNotLightmapped; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kLightmapIndexNone; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset)
    {
        m_LightmapTilingOffset = tilingOffset;
        ForgetLoopMemo();
    }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast)
    {
        m_CastShadows = cast;
        ForgetLoopMemo();
    }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisible() const { return m_Visible; }
    bool GetNeedsForward() const { return m_NeedsForward; }
    void SetNeedsForward(bool needsForward) { m_NeedsForward = needsForward; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }

    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    int32_t GetTransformType() const { return m_TransformType; }
    float GetInverseScale() const { return m_InverseScale; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }

    const CustomPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    // Points the renderer at a block (null for none) and rehashes it.
    void SetCustomProperties(const CustomPropertyBlock* block);
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    // MurmurHash2A of the block's values (seed 0x9747B28C); 0 without a block.
    void RehashCustomProperties();
    // Sets the block's values the subshader reads on the material: colours (1 x 4), floats
    // (1 x 1) and matrices (4 x 4); records of other shapes are skipped.
    void ApplyCustomProperties(Material& material, Shader& shader, int32_t subShaderIndex) const;

    int32_t GetSortingKey() const { return m_SortingKey; }
    void SetSortingKey(int32_t key) { m_SortingKey = key; }

    // The node of this renderer in the scene renderer registry, -1 when it has none; the
    // registry rewrites it whenever it moves the node.
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int32_t handle) { m_SceneHandle = handle; }
    // The LOD group the renderer belongs to; the group sets and clears it.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group)
    {
        m_LODGroup = group;
        ForgetLoopMemo();
    }

    // What the render loops last found for this renderer's entry. Every setter of a field it
    // was made from clears it.
    RendererLoopMemo& GetLoopMemo() { return m_LoopMemo; }
    void ForgetLoopMemo() { m_LoopMemo.epoch = 0; }

protected:
    // For renderers that batch, in their constructor (and again should their kind change): the
    // side the batch takes and the kind it reports.
    void SetBatchable(BatchableRenderer* batchable);

    // What the render loops read of every object they draw comes first, beside the table
    // pointer, so that it shares its memory line; the transform's copy follows.
    Vector4f m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = kLightmapIndexNone;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_Visible = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    bool m_NeedsForward = false;
    const CustomPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
    int32_t m_SortingKey = 0;
    LODGroup* m_LODGroup = nullptr;
    // Set by renderers that batch, in their constructor, through SetBatchable.
    BatchableRenderer* m_Batchable = nullptr;
    BatchRendererKind m_BatchableKind{};
    RendererLoopMemo m_LoopMemo;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB = AABB::zero;
    AABB m_LocalAABB = AABB::zero;
    float m_InverseScale = 1.0f;
    int32_t m_TransformType = 0;
    int32_t m_SceneHandle = -1;
};

// The renderer an object stands for, or null. The renderer components install it; until then
// references to renderers (LOD lists, loaded levels) reach nothing.
using RendererOfObjectFunction = BaseRenderer* (*)(Object& object);
void SetRendererOfObjectFunction(RendererOfObjectFunction function);
RendererOfObjectFunction GetRendererOfObjectFunction();
bool IsRendererOfObjectFunctionInstalled();
BaseRenderer* GetRendererOfObject(Object& object);
// The renderer of an instance ID (resolved, loading when needed), or null.
BaseRenderer* ResolveRenderer(int32_t instanceID);

// The device's world matrix and transform type for one object.
void SetDeviceWorldMatrix(GfxDevice& device, const Matrix4x4f& world, int32_t transformType);

// What SetupLightmaps binds: the three lightmap textures and the tiling and offset.
struct LightmapBinding
{
    bool lightmapped = false;
    TextureID textures[3] = {0, 0, 0};
    Vector4f tilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    bool setMatrix = false;
};

// Binds the object's lightmap (with "LIGHTMAP_ON", and "DIRLIGHTMAP_ON" in directional mode)
// when its index selects a lightmap with a first texture, else turns lightmaps off; true when
// one was bound. The binding goes to the current device when there is one.
bool SetupLightmaps(const LightmapSettings* settings, int32_t lightmapIndex, const Vector4f& tilingOffset,
                    bool setMatrix, LightmapBinding* outBinding = nullptr);
// Bound for a lightmap's missing second or third texture; the textures library sets it when it
// makes its built-in textures.
void SetBuiltinDefaultTexture(TextureID texture);
TextureID GetBuiltinDefaultTexture();

// The current quality level's soft vegetation (bit 0 of the available pass options).
bool GetSoftVegetation();
// Whether the pass of the material's shader's active subshader needs no option the quality
// level leaves off.
bool IsPassUsableWithQualityOptions(int32_t passIndex, Material& material);
