#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Math/MatrixKernels.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GPUSkinningInfo.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SkinnedMeshRenderer)

namespace
{
// Bone matrices for bounds live on the stack up to this many bones.
constexpr int32_t kStackBoneMatrices = 31;
constexpr uint32_t kNormalChannelBit = 1u << 1;
constexpr uint32_t kTangentChannelBit = 1u << 5;
constexpr uint32_t kSkinnedStreamChannels = 1u | kNormalChannelBit | kTangentChannelBit;

SkinnedMeshRenderer& AsSkinned(Object* receiver)
{
    return *static_cast<SkinnedMeshRenderer*>(receiver);
}

UserListNode<SkinnedMeshRenderer>& SkinnedList()
{
    static UserListNode<SkinnedMeshRenderer> head;
    return head;
}

Mesh* ResolveSkinnedMesh(PPtr<Mesh> reference)
{
    if (reference.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Mesh::kClassID ? static_cast<Mesh*>(object) : nullptr;
}

Transform* ResolveSkinBone(PPtr<Transform> reference)
{
    if (reference.IsNull())
        return nullptr;
    return dynamic_cast<Transform*>(DereferenceInstanceID(reference.GetInstanceID()));
}

void InitializeSkinnedMeshRendererClass()
{
    RegisterRenamedFieldsOfClass(SkinnedMeshRenderer::kClassName);
    if (GetMessageHandlerTable() != nullptr)
        SkinnedMeshRenderer::RegisterMessageHandlers();
    RegisterBlendshapePropertyBinding();
}

// Temporary matrices: on the stack for small skeletons, else 16-byte aligned from TempAlloc.
class BoneMatrixScratch
{
public:
    explicit BoneMatrixScratch(int32_t count)
    {
        if (count > kStackBoneMatrices)
            m_Heap = static_cast<Matrix4x4f*>(
                MemoryAllocate(sizeof(Matrix4x4f) * static_cast<size_t>(count), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    }
    ~BoneMatrixScratch()
    {
        if (m_Heap != nullptr)
            MemoryFree(m_Heap, kMemTempAlloc);
    }
    BoneMatrixScratch(const BoneMatrixScratch&) = delete;
    BoneMatrixScratch& operator=(const BoneMatrixScratch&) = delete;
    Matrix4x4f* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }
    bool Valid() const { return true; }

private:
    Matrix4x4f m_Stack[kStackBoneMatrices];
    Matrix4x4f* m_Heap = nullptr;
};

Matrix4x4f PositionRotationMatrix(const Vector3f& position, const Quaternionf& rotation)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

// One frame of a blend-shape channel added with a factor.
void ApplyFrame(const SkinningRecord& record, const BlendShapeData& data, int32_t shapeIndex, float factor,
                uint8_t* vertices)
{
    if (factor <= SkinnedMeshRenderer::kBlendWeightEpsilon)
        return;
    factor = std::min(factor, 1.0f);
    const MeshBlendShape& shape = data.shapes[static_cast<size_t>(shapeIndex)];
    const size_t stride = static_cast<size_t>(record.sourceStride);
    const bool normals = record.hasNormals && shape.hasNormals;
    const bool tangents = normals && record.hasTangents && shape.hasTangents;
    for (uint32_t i = 0; i < shape.vertexCount; ++i)
    {
        const BlendShapeVertex& offset = data.vertices[shape.firstVertex + i];
        uint8_t* vertex = vertices + static_cast<size_t>(offset.index) * stride;
        auto add = [factor](uint8_t* where, const Vector3f& delta) {
            float value[3];
            std::memcpy(value, where, 12);
            value[0] += factor * delta.x;
            value[1] += factor * delta.y;
            value[2] += factor * delta.z;
            std::memcpy(where, value, 12);
        };
        add(vertex, offset.vertex);
        if (normals)
            add(vertex + record.normalOffset, offset.normal);
        if (tangents)
            add(vertex + record.tangentOffset, offset.tangent);
    }
}
} // namespace

// Blend shapes -----------------------------------------------------------------------------------

void ApplyBlendShapes(const SkinningRecord& record, uint8_t* vertices)
{
    if (record.blendShapes == nullptr || record.blendWeights == nullptr)
        return;
    const BlendShapeData& data = *record.blendShapes;
    const int32_t channels = std::min<int32_t>(record.blendWeightCount, static_cast<int32_t>(data.channels.size()));
    for (int32_t c = 0; c < channels; ++c)
    {
        const float weight = record.blendWeights[c];
        if (!(weight > SkinnedMeshRenderer::kBlendWeightEpsilon))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[static_cast<size_t>(c)];
        const int32_t first = channel.frameIndex;
        const int32_t count = channel.frameCount;
        if (count <= 0)
            continue;
        const float* full = data.fullWeights.data() + first;
        if (weight < full[0] || count == 1)
        {
            ApplyFrame(record, data, first, weight / full[0], vertices);
            continue;
        }
        int32_t j = 0;
        while (j < count - 2 && full[j + 1] < weight)
            ++j;
        const float a = (weight - full[j]) / (full[j + 1] - full[j]);
        ApplyFrame(record, data, first + j, 1.0f - a, vertices);
        ApplyFrame(record, data, first + j + 1, a, vertices);
    }
}

bool AreBlendShapesConsistent(const BlendShapeData& shapes, uint32_t vertexCount)
{
    const size_t offsetCount = shapes.vertices.size();
    for (const BlendShapeVertex& vertex : shapes.vertices)
        if (vertex.index >= vertexCount)
            return false;
    for (const MeshBlendShape& shape : shapes.shapes)
        if (shape.firstVertex > offsetCount || shape.vertexCount > offsetCount - shape.firstVertex)
            return false;
    const size_t shapeCount = std::min(shapes.shapes.size(), shapes.fullWeights.size());
    for (const MeshBlendShapeChannel& channel : shapes.channels)
    {
        if (channel.frameIndex < 0 || channel.frameCount < 0 ||
            static_cast<size_t>(channel.frameIndex) > shapeCount ||
            static_cast<size_t>(channel.frameCount) > shapeCount - static_cast<size_t>(channel.frameIndex))
            return false;
    }
    return true;
}

// Construction and class ------------------------------------------------------------------------

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshNode(this), m_SkinNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    m_MeshNode.Unlink();
    m_SkinNode.Unlink();
    UnbindAnimator();
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        if (m_GPUSkinningInfo != nullptr)
            device->DeleteGPUSkinningInfo(m_GPUSkinningInfo);
        if (m_VBO != nullptr)
            device->DeleteVBO(m_VBO);
    }
    m_GPUSkinningInfo = nullptr;
    m_VBO = nullptr;
}

void SkinnedMeshRenderer::RegisterMessageHandlers()
{
    RegisterMessageHandler(
        kClassID, kOnBecameVisible,
        [](Object* receiver, int32_t, const MessagePayload&) { AsSkinned(receiver).HandleBecameVisible(); },
        kOnBecameVisible.parameterKind);
    RegisterMessageHandler(
        kClassID, kOnBecameInvisible,
        [](Object* receiver, int32_t, const MessagePayload&) { AsSkinned(receiver).HandleBecameInvisible(); },
        kOnBecameInvisible.parameterKind);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete,
        [](Object* receiver, int32_t, const MessagePayload&) { AsSkinned(receiver).HandleMeshDeleted(); },
        kOnDidModifyMeshDelete.parameterKind);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMesh,
        [](Object* receiver, int32_t, const MessagePayload&) { AsSkinned(receiver).HandleMeshChanged(); },
        kOnDidModifyMesh.parameterKind);
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_AABB = AABB::zero;
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

void SkinnedMeshRenderer::Awaken(AwakeMode mode)
{
    if (m_GPUSkinningInfo == nullptr)
        if (GfxDevice* device = GetCurrentGfxDevice())
            m_GPUSkinningInfo = device->CreateGPUSkinningInfo();
    Renderer::Awaken(mode);
    UpdateCachedMesh();
    UpdateSkinnedListMembership();
    SetTransformDirty();
    m_BlendShapeWeights.resize(static_cast<size_t>(m_ChannelCount), 0.0f);
}

void SkinnedMeshRenderer::Deactivate(int32_t mode)
{
    Renderer::Deactivate(mode);
    m_SkinNode.Unlink();
    UnbindAnimator();
}

// Mesh, weights and list -------------------------------------------------------------------------

void SkinnedMeshRenderer::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::SetRootBone(PPtr<Transform> root)
{
    m_RootBone = root;
    SetTransformDirty();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = ResolveSkinnedMesh(m_Mesh);
    if (mesh != m_CachedMesh)
    {
        m_MeshChanged = true;
        m_BlendShapeFaultReported = false;
        m_CachedMesh = mesh;
        MarkBoundsDirty();
        SetTransformDirty();
        m_MeshNode.Unlink();
        if (mesh != nullptr)
            mesh->AddUser(m_MeshNode);
    }
    m_ChannelCount = mesh != nullptr ? static_cast<int32_t>(mesh->GetBlendShapeData().channels.size()) : 0;
    UnbindAnimator();
}

void SkinnedMeshRenderer::HandleMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_ChannelCount = 0;
    m_MeshNode.Unlink();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    if (index < m_BlendShapeWeights.size() && index < static_cast<uint32_t>(m_ChannelCount))
        return m_BlendShapeWeights[index];
    return 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float value)
{
    if (index >= static_cast<uint32_t>(m_ChannelCount))
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Array index (%d) is out of bounds (size=%d)", static_cast<int32_t>(index),
                      static_cast<int32_t>(m_BlendShapeWeights.size()));
        ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    if (index >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize(static_cast<size_t>(m_ChannelCount), 0.0f);
    m_BlendShapeWeights[index] = value;
}

int32_t SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality != 0)
        return m_Quality;
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 1;
}

void SkinnedMeshRenderer::UpdateSkinnedListMembership()
{
    GameObject* gameObject = GetGameObject();
    const bool eligible = m_Visible && GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if (eligible == m_SkinNode.IsLinked())
        return;
    if (eligible)
        m_SkinNode.InsertAfter(*SkinnedList().previous);
    else
        m_SkinNode.Unlink();
}

size_t SkinnedMeshRenderer::GetSkinnedRendererCount()
{
    size_t count = 0;
    UserListNode<SkinnedMeshRenderer>& head = SkinnedList();
    for (UserListNode<SkinnedMeshRenderer>* node = head.next; node != &head; node = node->next)
        ++count;
    return count;
}

SkinnedMeshRenderer* SkinnedMeshRenderer::GetSkinnedRenderer(size_t index)
{
    UserListNode<SkinnedMeshRenderer>& head = SkinnedList();
    for (UserListNode<SkinnedMeshRenderer>* node = head.next; node != &head; node = node->next)
        if (index-- == 0)
            return node->owner;
    return nullptr;
}

void SkinnedMeshRenderer::HandleBecameVisible()
{
    m_Visible = true;
    if (m_UpdateWhenOffscreen || !m_RootBone.IsNull())
        m_TransformDirty = true;
    UpdateSkinnedListMembership();
    m_SkinBeforeDraw = true;
}

void SkinnedMeshRenderer::HandleBecameInvisible()
{
    m_Visible = false;
    UpdateSkinnedListMembership();
}

void SkinnedMeshRenderer::QueuedUpdate()
{
    GameObject* gameObject = GetGameObject();
    if (GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy() &&
        (m_UpdateWhenOffscreen || !m_RootBone.IsNull()))
    {
        SetUpdateQueued(true);
        SetTransformDirty();
    }
    UpdateSkinnedListMembership();
    Renderer::QueuedUpdate();
}

// Animator ---------------------------------------------------------------------------------------

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int32_t eventCode)
{
    if (eventCode == static_cast<int32_t>(ObjectEventCode::AnimatorWillReleaseBinding))
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindAnimator();
}

void SkinnedMeshRenderer::UnbindAnimator()
{
    if (m_Animator != nullptr)
        m_Animator->RemoveEventCallback(&OnAnimatorEvent, this);
    m_Animator = nullptr;
    m_SkeletonIndices.clear();
    m_SkeletonIndices.shrink_to_fit();
}

bool SkinnedMeshRenderer::BindToAnimator()
{
    UnbindAnimator();
    if (m_CachedMesh == nullptr)
        return false;
    std::vector<uint32_t>& hashes = m_CachedMesh->GetBoneNameHashes();
    if (hashes.size() != m_CachedMesh->GetBindPoses().size())
    {
        ReportLogMessage("Bones do not match bindpose.", 0, __FILE__, __LINE__, kLogModeError,
                         m_CachedMesh->GetInstanceID());
        return false;
    }
    GameObject* gameObject = GetGameObject();
    IAnimation* animation = GetIAnimation();
    if (gameObject == nullptr || animation == nullptr)
        return false;
    Component* animator = FindComponentInParents(*gameObject, kAnimatorClassID);
    if (animator == nullptr)
        return false;
    m_SkeletonIndices.resize(hashes.size());
    if (!animation->MapBonesToSkeleton(*animator, hashes.data(), static_cast<int32_t>(hashes.size()),
                                       m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    m_Animator = animator;
    animator->AddEventCallback(&OnAnimatorEvent, this);
    return !m_SkeletonIndices.empty();
}

// Bones and bounds -------------------------------------------------------------------------------

bool SkinnedMeshRenderer::CalculateBoneWorldMatrices(int32_t count, Matrix4x4f* out)
{
    if (m_Bones.empty() && m_CachedMesh != nullptr && !m_CachedMesh->GetBindPoses().empty())
    {
        if (m_SkeletonIndices.empty() && !BindToAnimator())
            return false;
        IAnimation* animation = GetIAnimation();
        if (animation == nullptr || m_Animator == nullptr)
            return false;
        return animation->GetBoneMatrices(*m_Animator, m_SkeletonIndices.data(),
                                               std::min<int32_t>(count, static_cast<int32_t>(m_SkeletonIndices.size())),
                                               out);
    }
    if (count < 1 || static_cast<size_t>(count) > m_Bones.size())
        return false;
    bool anyResolved = false;
    for (int32_t i = 0; i < count; ++i)
    {
        if (Transform* bone = ResolveSkinBone(m_Bones[static_cast<size_t>(i)]))
        {
            out[i] = bone->GetLocalToWorldMatrix();
            anyResolved = true;
        }
        else
            out[i] = Matrix4x4f();
    }
    return anyResolved;
}

bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* out, int32_t count)
{
    if (m_CachedMesh == nullptr || static_cast<size_t>(count) > m_CachedMesh->GetBindPoses().size())
        return false;
    if (!CalculateBoneWorldMatrices(count, out))
        return false;
    MultiplyMatrixArrayWithBase(&base, out, m_CachedMesh->GetBindPoses().data(), out, count);
    return true;
}

bool SkinnedMeshRenderer::CalculateBoundsFromBones(const Matrix4x4f* matrices, int32_t count, MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const std::vector<MinMaxAABB>& boxes = m_CachedMesh->GetBoneBounds();
    if (boxes.size() < static_cast<size_t>(count))
        return false;
    out.Init();
    for (int32_t i = 0; i < count; ++i)
    {
        const MinMaxAABB& box = boxes[static_cast<size_t>(i)];
        if (box.IsEmpty())
            continue;
        const AABB moved = TransformAABB(box.ToAABB(), matrices[i]);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootLocalBounds(MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const int32_t count = static_cast<int32_t>(m_CachedMesh->GetBindPoses().size());
    if (count == 0)
        return false;
    BoneMatrixScratch scratch(count);
    Matrix4x4f* matrices = scratch.Get();
    if (matrices == nullptr || !CalculateBoneWorldMatrices(count, matrices))
        return false;
    Transform* root = GetRootBoneOrSelf();
    if (root == nullptr)
        return false;
    const Matrix4x4f worldToLocal = root->GetWorldToLocalMatrix();
    for (int32_t i = 0; i < count; ++i)
        MultiplyMatrices4x4(&worldToLocal, &matrices[i], &matrices[i]);
    return CalculateBoundsFromBones(matrices, count, out);
}

Transform* SkinnedMeshRenderer::GetRootBoneOrSelf()
{
    if (Transform* root = ResolveSkinBone(m_RootBone))
        return root;
    return GetTransformForRendering();
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetRootBoneOrSelf();
    if (root == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    const int32_t rootType = root->GetPositionRotationAndType(position, rotation);
    const bool skinned = m_CachedMesh == nullptr || !m_CachedMesh->GetSkin().empty();
    const bool rootScaled = (rootType & kScaleKindMask) != 0;
    m_InverseScale = 1.0f;
    if (skinned || !rootScaled)
    {
        m_WorldMatrix = PositionRotationMatrix(position, rotation);
        m_TransformType = rootType & kOddNegativeScaleTransform;
    }
    else
    {
        m_WorldMatrix = root->GetLocalToWorldMatrix();
        float uniformScale = 1.0f;
        const MatrixScaleKind kind = ClassifyMatrixScale(m_WorldMatrix, uniformScale, 1e-5f);
        m_TransformType = (rootType & kOddNegativeScaleTransform) | static_cast<int32_t>(kind);
        m_InverseScale = 1.0f / uniformScale;
    }
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kNonUniformScaleTransform;

    if (m_UpdateWhenOffscreen && skinned && m_CachedMesh != nullptr)
    {
        const int32_t count = static_cast<int32_t>(m_CachedMesh->GetBindPoses().size());
        BoneMatrixScratch scratch(count);
        Matrix4x4f* matrices = scratch.Get();
        MinMaxAABB box;
        if (count > 0 && matrices != nullptr && CalculateBoneWorldMatrices(count, matrices) &&
            CalculateBoundsFromBones(matrices, count, box))
        {
            m_WorldAABB = box.ToAABB();
            m_LocalAABB = InverseTransformAABBRotTrans(m_WorldAABB, position, rotation);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        if (skinned)
        {
            MinMaxAABB box;
            if (CalculateRootLocalBounds(box))
            {
                m_AABB = box.ToAABB();
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB::zero;
        }
        else
        {
            m_AABB = m_CachedMesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
    }
    if (rootScaled)
    {
        const Matrix4x4f full = root->GetLocalToWorldMatrix();
        m_WorldAABB = TransformAABB(m_AABB, full);
        Matrix4x4f local;
        const Matrix4x4f inverseRT = root->GetWorldToLocalRTMatrix();
        MultiplyMatrices4x4(&inverseRT, &full, &local);
        m_LocalAABB = TransformAABB(m_AABB, local);
    }
    else
    {
        m_LocalAABB = m_AABB;
        m_WorldAABB = TransformAABBRotTrans(m_AABB, position, rotation);
    }
}

int32_t SkinnedMeshRenderer::ComputeBlendCount() const
{
    const int32_t scan = std::min<int32_t>(m_ChannelCount, static_cast<int32_t>(m_BlendShapeWeights.size()));
    for (int32_t i = scan - 1; i >= 0; --i)
        if (m_BlendShapeWeights[static_cast<size_t>(i)] > kBlendWeightEpsilon)
            return i + 1;
    return 0;
}

// Skinning pass ----------------------------------------------------------------------------------

void SkinnedMeshRenderer::SkinAllForPass(int32_t pass, std::vector<SkinnedMeshRenderer*>* outRenderers)
{
    const bool clothPass = pass == 0;
    const uint32_t flags = clothPass ? (IsPlayMode() ? kSkinIntoCPUBuffer | kTranslationBase : kSkinIntoCPUBuffer)
                                     : kAllowGPU;
    const size_t listed = GetSkinnedRendererCount();
    if (outRenderers != nullptr)
        outRenderers->clear();
    if (listed == 0)
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    auto* renderers = static_cast<SkinnedMeshRenderer**>(
        MemoryAllocate(sizeof(SkinnedMeshRenderer*) * listed, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    auto* records = static_cast<SkinningRecord*>(
        MemoryAllocate(sizeof(SkinningRecord) * listed, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    auto* animatorJobs = static_cast<AnimatorSkinningJob*>(
        MemoryAllocate(sizeof(AnimatorSkinningJob) * listed, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    if (renderers == nullptr || records == nullptr || animatorJobs == nullptr)
    {
        MemoryFree(renderers, kMemTempAlloc);
        MemoryFree(records, kMemTempAlloc);
        MemoryFree(animatorJobs, kMemTempAlloc);
        return;
    }
    size_t prepared = 0;
    size_t filledJobs = 0;
    int64_t lastGPU = -1;
    UserListNode<SkinnedMeshRenderer>& head = SkinnedList();
    for (UserListNode<SkinnedMeshRenderer>* node = head.next; node != &head && prepared < listed; node = node->next)
    {
        SkinnedMeshRenderer& renderer = *node->owner;
        if (renderer.HasClothInPlayMode() != clothPass)
            continue;
        SkinningRecord& record = *new (&records[prepared]) SkinningRecord();
        AnimatorSkinningJob& job = *new (&animatorJobs[filledJobs]) AnimatorSkinningJob();
        if (!PrepareSkinWithGPU(renderer, renderer.m_PreparedChannelMask, flags, record, &job))
            continue;
        renderers[prepared] = &renderer;
        if (job.outMatrices != nullptr)
            ++filledJobs;
        if (record.gpu)
            lastGPU = static_cast<int64_t>(prepared);
        ++prepared;
    }
    IAnimation* animation = GetIAnimation();
    if (filledJobs > 0 && animation != nullptr)
    {
        if (JobFunction function = animation->GetSkinningMatricesJob())
        {
            JobScheduler* scheduler = GetJobScheduler();
            const int32_t group = scheduler != nullptr ? scheduler->BeginGroup(static_cast<int32_t>(filledJobs)) : -1;
            for (size_t i = 0; i < filledJobs; ++i)
            {
                if (group >= 0)
                    scheduler->SubmitJob(group, function, &animatorJobs[i], nullptr);
                else
                    function(&animatorJobs[i]);
            }
            if (group >= 0)
                scheduler->WaitForGroup(group);
        }
    }
    if (prepared > 0)
    {
        const uint32_t fence = device->BeginCPUFence();
        device->BeginSkinning(static_cast<int32_t>(prepared));
        for (size_t i = 0; i < prepared; ++i)
            SubmitSkin(*renderers[i], records[i], static_cast<int64_t>(i) == lastGPU, fence, flags);
        device->EndSkinning();
        device->EndCPUFence();
    }
    if (clothPass)
        for (size_t i = 0; i < prepared; ++i)
            PassVerticesToCloth(*renderers[i], records[i]);
    if (outRenderers != nullptr)
        outRenderers->assign(renderers, renderers + prepared);
    MemoryFree(renderers, kMemTempAlloc);
    MemoryFree(records, kMemTempAlloc);
    MemoryFree(animatorJobs, kMemTempAlloc);
}

bool SkinnedMeshRenderer::PrepareSkin(SkinnedMeshRenderer& renderer, uint32_t channelMask, uint32_t flags,
                                      SkinningRecord& record, AnimatorSkinningJob* animatorJob)
{
    renderer.m_SkinBeforeDraw = false;
    Mesh* mesh = renderer.m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    const int32_t bindPoses = static_cast<int32_t>(mesh->GetBindPoses().size());
    const int32_t blendCount = renderer.ComputeBlendCount();
    const bool hasSkin = !mesh->GetSkin().empty();
    const bool useBones = bindPoses >= 1 && hasSkin;
    // A skin shorter than the vertices, or with negative bone indices, would be read outside
    // its arrays by the kernels: skipped like indices past the bind poses.
    if ((bindPoses >= 1 && mesh->GetMaxBoneIndex() >= bindPoses) ||
        (useBones && (mesh->GetSkin().size() < mesh->GetVertexCount() || mesh->HasNegativeBoneIndex())))
    {
        ReportLogMessage("Bone influences do not match bones.", 0, __FILE__, __LINE__, kLogModeError,
                         renderer.GetInstanceID());
        return false;
    }
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    bool useBlendShapes = useBones ? blendCount > 0 : !shapes.channels.empty();
    if (useBlendShapes && !AreBlendShapesConsistent(shapes, mesh->GetVertexCount()))
    {
        // Shapes read from a file that reach outside the vertices are skipped, reported once per
        // mesh change, rather than written past the destination.
        if (!renderer.m_BlendShapeFaultReported)
        {
            char message[256];
            std::snprintf(message, sizeof(message),
                          "The blend shapes of mesh '%s' reach outside its vertices; they are not applied.",
                          mesh->GetName().c_str());
            ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, mesh->GetInstanceID());
            renderer.m_BlendShapeFaultReported = true;
        }
        useBlendShapes = false;
        if (!useBones && !renderer.m_MeshChanged && renderer.m_VBO != nullptr)
            return false;
    }
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    const bool useGPU = renderer.m_Cloth == nullptr && renderer.m_GPUSkinningInfo != nullptr && useBones &&
                        (flags & kAllowGPU) != 0 && !useBlendShapes && settings != nullptr && settings->gpuSkinning;

    mesh->EnsureColorChannel(channelMask);
    renderer.m_PreparedChannelMask = mesh->GetChannelMask();
    if (!PrepareVBO(renderer, useBones, useBlendShapes || (!useBones && !shapes.channels.empty()), useGPU, flags))
        return false;

    record.boneCount = useBones ? bindPoses : 0;
    record.blendWeightCount = useBlendShapes ? (useBones ? blendCount : std::min<int32_t>(
                                                                            renderer.m_ChannelCount,
                                                                            static_cast<int32_t>(renderer.m_BlendShapeWeights.size())))
                                             : 0;
    record.vertexCount = static_cast<int32_t>(mesh->GetVertexCount());
    record.gpu = useGPU;
    if (!record.AllocateBuffer())
        return false;

    if (useBones)
    {
        record.bonesPerVertex = renderer.GetBonesPerVertex();
        if (record.bonesPerVertex != 1 && record.bonesPerVertex != 2)
            record.bonesPerVertex = 4;
        record.influences = mesh->GetSkinInfluences(record.bonesPerVertex);
        Transform* root = renderer.GetRootBoneOrSelf();
        Matrix4x4f base;
        if (root != nullptr)
        {
            Vector3f position;
            Quaternionf rotation;
            root->GetPositionAndRotation(position, rotation);
            if ((flags & kTranslationBase) != 0)
                base.SetTranslate(-position);
            else
                base.SetTRInverse(position, rotation);
        }
        bool matricesDone = false;
        if (animatorJob != nullptr && renderer.m_Bones.empty() && bindPoses > 0)
        {
            if (renderer.m_SkeletonIndices.empty() && !renderer.BindToAnimator())
            {
                record.FreeBuffer();
                return false;
            }
            IAnimation* animation = GetIAnimation();
            const void* avatar =
                animation != nullptr && renderer.m_Animator != nullptr ? animation->GetGlobalSkeletonPose(*renderer.m_Animator) : nullptr;
            if (avatar != nullptr)
            {
                animatorJob->globalSkeletonPose = avatar;
                animatorJob->skeletonIndices = renderer.m_SkeletonIndices.data();
                std::memcpy(animatorJob->base, base.GetPtr(), sizeof(animatorJob->base));
                animatorJob->boneCount = record.boneCount;
                animatorJob->bindPoses = mesh->GetBindPoses().data();
                animatorJob->outMatrices = record.boneMatrices;
                matricesDone = true;
            }
        }
        if (!matricesDone && !renderer.CalculateSkinMatrices(base, record.boneMatrices, record.boneCount))
        {
            record.FreeBuffer();
            return false;
        }
        if (record.influences == nullptr)
        {
            record.FreeBuffer();
            return false;
        }
    }
    if (record.blendWeightCount > 0)
    {
        std::memcpy(record.blendWeights, renderer.m_BlendShapeWeights.data(),
                    sizeof(float) * static_cast<size_t>(record.blendWeightCount));
        record.blendShapes = &shapes;
        record.applyBlendShapes = &ApplyBlendShapes;
    }

    const VertexData& vertexData = mesh->GetVertexData();
    const StreamInfo& stream = vertexData.GetStream(0);
    if ((stream.channelMask & ~kSkinnedStreamChannels) != 0)
    {
        char message[128];
        std::snprintf(message, sizeof(message),
                      "Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x",
                      stream.channelMask);
        ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, renderer.GetInstanceID());
    }
    record.sourceVertices = vertexData.GetDataPtr() != nullptr ? vertexData.GetDataPtr() + stream.offset : nullptr;
    record.sourceStride = record.destinationStride = stream.stride;
    if (record.gpu)
        return true;
    const ChannelInfo& normal = vertexData.GetChannel(1);
    const ChannelInfo& tangent = vertexData.GetChannel(5);
    record.hasNormals = normal.dimension != 0 && normal.stream == 0;
    record.hasTangents = tangent.dimension != 0 && tangent.stream == 0;
    // The kernels read three floats of position at offset 0, three of normal and four of
    // tangent: a layout from a file that does not hold them inside each vertex is not skinned.
    const ChannelInfo& position = vertexData.GetChannel(0);
    const auto fits = [&](const ChannelInfo& channel, uint32_t bytes) {
        return channel.format == static_cast<uint8_t>(VertexChannelFormat::Float) && channel.offset + bytes <= stream.stride;
    };
    if (position.stream != 0 || position.offset != 0 || !fits(position, 12) ||
        (record.hasNormals && !fits(normal, 12)) || (record.hasTangents && !fits(tangent, 16)))
    {
        ReportLogMessage("Skinned mesh positions, normals or tangents are not 32-bit floats inside stream 0; it is not skinned.",
                         0, __FILE__, __LINE__, kLogModeError, renderer.GetInstanceID());
        record.FreeBuffer();
        return false;
    }
    record.normalOffset = normal.offset;
    record.tangentOffset = tangent.offset;
    if ((flags & kSkinIntoCPUBuffer) != 0)
    {
        renderer.m_CPUBuffer.resize(static_cast<size_t>(record.sourceStride) * static_cast<size_t>(record.vertexCount));
        record.destinationVertices = renderer.m_CPUBuffer.data();
    }
    if (record.sourceVertices == nullptr)
    {
        record.FreeBuffer();
        return false;
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinWithGPU(SkinnedMeshRenderer& renderer, uint32_t channelMask, uint32_t flags,
                                             SkinningRecord& record, AnimatorSkinningJob* animatorJob)
{
    if (!PrepareSkin(renderer, channelMask, flags, record, animatorJob))
        return false;
    if (!record.gpu)
        return true;
    // The device's GPU skinning takes its source layout and data here; a changed layout sends
    // the data again as a changed mesh does.
    GfxDevice* device = GetCurrentGfxDevice();
    Mesh* mesh = renderer.m_CachedMesh;
    GPUSkinningInfo* info = renderer.m_GPUSkinningInfo;
    if (device != nullptr && mesh != nullptr)
    {
        const uint32_t channels = mesh->GetVertexData().GetStream(0).channelMask & kSkinnedStreamChannels;
        const bool layoutChanged = info->GetVertexCount() != record.vertexCount || info->GetChannelMask() != channels ||
                                   info->GetStride() != record.sourceStride || info->GetDestVBO() != renderer.m_VBO ||
                                   info->GetBonesPerVertex() != record.bonesPerVertex;
        if (layoutChanged)
        {
            info->SetVertexCount(record.vertexCount);
            info->SetChannelMask(channels);
            info->SetStride(record.sourceStride);
            info->SetDestVBO(renderer.m_VBO);
            info->SetBonesPerVertex(record.bonesPerVertex);
        }
        if (renderer.m_MeshChanged || layoutChanged)
        {
            device->UpdateSkinSourceData(info, record.sourceVertices, record.influences, true);
            renderer.m_MeshChanged = false;
        }
    }
    record.gpuInfo = renderer.m_GPUSkinningInfo;
    return true;
}

bool SkinnedMeshRenderer::PrepareVBO(SkinnedMeshRenderer& renderer, bool hasBones, bool hasBlendShapes, bool useGPU,
                                     uint32_t flags)
{
    (void)flags;
    if (!hasBones && !hasBlendShapes)
        return false;
    GfxDevice* device = GetCurrentGfxDevice();
    Mesh* mesh = renderer.m_CachedMesh;
    if (device == nullptr || mesh == nullptr)
        return false;
    bool created = false;
    if (hasBlendShapes || !useGPU)
    {
        if (renderer.m_VBO != nullptr && renderer.m_VBO->GetStreamMode(0) != VBOStreamMode::Dynamic)
        {
            device->DeleteVBO(renderer.m_VBO);
            renderer.m_VBO = nullptr;
        }
        if (renderer.m_VBO == nullptr)
        {
            renderer.m_VBO = device->CreateVBO();
            if (renderer.m_VBO == nullptr)
                return false;
            renderer.m_VBO->SetStreamMode(0, VBOStreamMode::Dynamic);
            renderer.m_VBO->SetIndicesDynamic(false);
            created = true;
        }
    }
    else
    {
        if (renderer.m_VBO != nullptr && renderer.m_VBO->GetStreamMode(0) == VBOStreamMode::Dynamic)
        {
            device->DeleteVBO(renderer.m_VBO);
            renderer.m_VBO = nullptr;
        }
        if (renderer.m_VBO == nullptr)
        {
            renderer.m_VBO = device->CreateVBO();
            if (renderer.m_VBO == nullptr)
                return false;
            renderer.m_VBO->PrepareAsFeedbackTarget();
            created = true;
        }
        if (created || renderer.m_MeshChanged)
            mesh->UploadToVertexBuffer(renderer.m_PreparedChannelMask, *renderer.m_VBO);
        return true;
    }
    if (created || renderer.m_MeshChanged || renderer.m_VBO->IsVertexStorageLost())
    {
        if (!mesh->UploadToVertexBuffer(renderer.m_PreparedChannelMask, *renderer.m_VBO))
            return false;
        renderer.m_MeshChanged = false;
    }
    return true;
}

void SkinnedMeshRenderer::SubmitSkin(SkinnedMeshRenderer& renderer, SkinningRecord& record, bool lastGPURecord,
                                     uint32_t fence, uint32_t flags)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
    {
        record.FreeBuffer();
        return;
    }
    if (record.gpu)
    {
        device->UpdateSkinBonePoses(record.gpuInfo, record.boneCount, record.boneMatrices);
        record.FreeBuffer();
        device->SkinOnGPU(record.gpuInfo, lastGPURecord);
        return;
    }
    if (renderer.m_CachedMesh != nullptr)
        renderer.m_CachedMesh->SetCPUFence(fence);
    device->SkinMesh(record, (flags & kSkinIntoCPUBuffer) != 0 ? nullptr : renderer.m_VBO);
}

bool SkinnedMeshRenderer::SkinForDraw(SkinnedMeshRenderer& renderer, uint32_t channelMask)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return false;
    const uint32_t fence = device->BeginCPUFence();
    device->BeginSkinning(1);
    SkinningRecord record;
    const bool prepared = PrepareSkinWithGPU(renderer, channelMask, 0, record, nullptr);
    // The draw follows at once: a GPU pass queued here runs now, not at a later flush.
    if (prepared)
        SubmitSkin(renderer, record, true, fence, 0);
    device->EndSkinning();
    device->EndCPUFence();
    return prepared;
}

void SkinnedMeshRenderer::PassVerticesToCloth(SkinnedMeshRenderer& renderer, const SkinningRecord& record)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || renderer.m_CPUBuffer.empty())
        return;
    uint8_t* vertices = renderer.m_CPUBuffer.data();
    physics->SetSkinnedClothVertices(renderer.m_Cloth, vertices,
                                     record.hasNormals ? vertices + record.normalOffset : nullptr,
                                     record.hasTangents ? vertices + record.tangentOffset : nullptr,
                                     record.sourceStride);
}

void SkinnedMeshRenderer::UploadClothVertices(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer == nullptr || renderer->m_CPUBuffer.empty() || renderer->m_VBO == nullptr)
            continue;
        VertexStreamData mapped;
        if (!renderer->m_VBO->MapStream(mapped, 0))
            continue;
        const size_t room = static_cast<size_t>(mapped.stride) * mapped.vertexCount;
        std::memcpy(mapped.buffer, renderer->m_CPUBuffer.data(), std::min(room, renderer->m_CPUBuffer.size()));
        renderer->m_VBO->UnmapStream(0);
    }
}

void SkinnedMeshRenderer::Render(int32_t subMesh, const ShaderChannelMap& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty() && mesh->GetBlendShapeData().channels.empty())
    {
        ReportLogMessage("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", 0, __FILE__,
                         __LINE__, kLogModeError, GetInstanceID());
        return;
    }
    if (m_SkinBeforeDraw || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexStorageLost())
    {
        const uint32_t mask = channels.sourceMask | (m_Cloth != nullptr ? kNormalChannelBit : 0u);
        if (!SkinForDraw(*this, mask))
            return;
    }
    if (const CustomPropertyBlock* block = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block);
    DrawVertexBufferSubMesh(*m_VBO, *mesh, channels, subMesh);
}

void SkinnedMeshRenderer::RegisterClassCallbacks()
{
    ClassRegistration<SkinnedMeshRenderer>::RegisterClassCallbacks(&InitializeSkinnedMeshRendererClass, nullptr,
                                                                   &CleanupBlendshapePropertyBinding);
}
