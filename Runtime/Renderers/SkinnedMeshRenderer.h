#pragma once

#include "Runtime/Gfx/SkinningRecord.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/Renderer.h"

#include <cstdint>
#include <vector>

class Transform;
struct AnimatorSkinningJob;
struct SkinnedClothHandle;

// Draws a mesh deformed by a skeleton of bone transforms (or an animator's skeleton found above
// it) and by the mesh's blend shapes. Visible renderers are skinned once a frame by
// SkinAllForPass, on the worker threads, into a vertex buffer of their own.
class SkinnedMeshRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 137;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "SkinnedMeshRenderer";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr int32_t kAnimatorClassID = 95;

    // Flags of the preparation.
    static constexpr uint32_t kSkinIntoCPUBuffer = 2;
    static constexpr uint32_t kTranslationBase = 4;
    static constexpr uint32_t kAllowGPU = 8;

    // Blend weights at or below this are treated as zero.
    static constexpr float kBlendWeightEpsilon = 0.0001f;

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    void UpdateTransformInfo() override;
    void QueuedUpdate() override;
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    using Renderer::Render;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void RegisterMessageHandlers();

    // Message handlers.
    void HandleBecameVisible();
    void HandleBecameInvisible();
    void HandleMeshDeleted();
    void HandleMeshChanged()
    {
        m_MeshChanged = true;
        m_BlendShapeFaultReported = false;
    }

    // Fields -----------------------------------------------------------------------------------
    Mesh* GetMesh() const { return m_CachedMesh; }
    PPtr<Mesh> GetMeshReference() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh);
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(std::vector<PPtr<Transform>> bones) { m_Bones = std::move(bones); }
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root);
    Transform* GetRootBoneOrSelf();
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) { m_UpdateWhenOffscreen = update; }
    const AABB& GetStoredAABB() const { return m_AABB; }
    void SetStoredAABB(const AABB& box) { m_AABB = box; m_DirtyAABB = false; }
    bool IsAABBDirty() const { return m_DirtyAABB; }
    const std::vector<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    float GetBlendShapeWeight(uint32_t index) const;
    void SetBlendShapeWeight(uint32_t index, float value);
    int32_t GetBlendShapeChannelCount() const { return m_ChannelCount; }
    // Bones per vertex: m_Quality, or the quality level's blend weights when it is 0.
    int32_t GetBonesPerVertex() const;

    // Mesh, bones and animator -----------------------------------------------------------------
    void UpdateCachedMesh();
    bool BindToAnimator();
    void UnbindAnimator();
    bool IsBoundToAnimator() const { return !m_SkeletonIndices.empty(); }
    Object* GetBoundAnimator() const { return m_Animator; }
    bool CalculateBoneWorldMatrices(int32_t count, Matrix4x4f* out);
    bool CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int32_t count);
    // The box (minimum, maximum) of the bones' boxes moved by the matrices.
    bool CalculateBoundsFromBones(const Matrix4x4f* matrices, int32_t count, MinMaxAABB& out);
    bool CalculateRootLocalBounds(MinMaxAABB& out);

    // Skinning pass ----------------------------------------------------------------------------
    // Skins every listed renderer of the pass (1 the frame's, 0 the cloth's) and waits for the
    // jobs; the cloth pass hands back the renderers it skinned.
    static void SkinAllForPass(int32_t pass, std::vector<SkinnedMeshRenderer*>* outRenderers = nullptr);
    static void SkinAllForFrame() { SkinAllForPass(1); }
    static bool PrepareSkin(SkinnedMeshRenderer& renderer, uint32_t channelMask, uint32_t flags,
                            SkinningRecord& record, AnimatorSkinningJob* animatorJob);
    static bool PrepareSkinWithGPU(SkinnedMeshRenderer& renderer, uint32_t channelMask, uint32_t flags,
                                   SkinningRecord& record, AnimatorSkinningJob* animatorJob);
    static bool PrepareVBO(SkinnedMeshRenderer& renderer, bool hasBones, bool hasBlendShapes, bool useGPU,
                           uint32_t flags);
    static void SubmitSkin(SkinnedMeshRenderer& renderer, SkinningRecord& record, bool lastGPURecord,
                           uint32_t fence, uint32_t flags);
    static bool SkinForDraw(SkinnedMeshRenderer& renderer, uint32_t channelMask);
    static void PassVerticesToCloth(SkinnedMeshRenderer& renderer, const SkinningRecord& record);
    static void UploadClothVertices(const std::vector<SkinnedMeshRenderer*>& renderers);
    // The renderers to skin, head to tail.
    static size_t GetSkinnedRendererCount();
    static SkinnedMeshRenderer* GetSkinnedRenderer(size_t index);
    bool IsInSkinnedList() const { return m_SkinNode.IsLinked(); }
    void UpdateSkinnedListMembership();

    // Cloth: an opaque handle of the physics module's skinned cloth, null when none.
    void SetCloth(SkinnedClothHandle* cloth) { m_Cloth = cloth; }
    SkinnedClothHandle* GetCloth() const { return m_Cloth; }
    bool HasClothInPlayMode() const { return m_Cloth != nullptr && IsPlayMode(); }
    VBO* GetSkinnedVertexBuffer() const { return m_VBO; }
    // The device's GPU skinning record; null where the device skins on the CPU only.
    GPUSkinningInfo* GetGPUSkinningInfo() const { return m_GPUSkinningInfo; }
    const std::vector<uint8_t>& GetCPUBuffer() const { return m_CPUBuffer; }
    bool GetSkinBeforeDraw() const { return m_SkinBeforeDraw; }

private:
    static void OnAnimatorEvent(void* userData, Object* sender, int32_t eventCode);
    // The blend count the pass applies: one past the last weight above the epsilon.
    int32_t ComputeBlendCount() const;

    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform>> m_Bones;
    std::vector<float> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB::zero;
    bool m_DirtyAABB = true;

    Mesh* m_CachedMesh = nullptr;
    int32_t m_ChannelCount = 0;
    Object* m_Animator = nullptr;
    std::vector<uint16_t> m_SkeletonIndices;
    VBO* m_VBO = nullptr;
    std::vector<uint8_t> m_CPUBuffer;
    uint32_t m_PreparedChannelMask = 0;
    bool m_MeshChanged = false;
    bool m_SkinBeforeDraw = false;
    bool m_BlendShapeFaultReported = false;
    SkinnedClothHandle* m_Cloth = nullptr;
    GPUSkinningInfo* m_GPUSkinningInfo = nullptr;
    MeshUserNode m_MeshNode;
    UserListNode<SkinnedMeshRenderer> m_SkinNode;
};

// Adds the record's blend shapes (frames interpolated by weight) to vertices laid out like its
// source. The mesh's shapes were checked before the record was made.
void ApplyBlendShapes(const SkinningRecord& record, uint8_t* vertices);
// Whether every shape slice, frame run and vertex index of the data lies inside it and inside
// vertexCount vertices.
bool AreBlendShapesConsistent(const BlendShapeData& shapes, uint32_t vertexCount);

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    if constexpr (TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Mesh, "m_Mesh");
        for (PPtr<Transform>& bone : m_Bones)
            transfer.Transfer(bone, "data");
        transfer.Transfer(m_RootBone, "m_RootBone");
    }
    else
    {
        transfer.Transfer(m_Quality, "m_Quality", 0x800);
        transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 0x800);
        transfer.Align();
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(m_Bones, "m_Bones", 1);
        transfer.Align();
        transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
        transfer.Transfer(m_RootBone, "m_RootBone");
        transfer.Transfer(m_AABB, "m_AABB");
        transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
        transfer.Align();
    }
}
