#include "Runtime/Renderers/Renderer.h"

#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"

#include <algorithm>
#include <array>
#include <limits>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Renderer)

namespace
{
// Bit of a game object's supported-message mask: a script answers "OnWillRenderObject".
constexpr int32_t kSupportsOnWillRenderObject = 16;
// Objects the engine makes for itself: hidden, never saved, never unloaded.
constexpr int32_t kHiddenEngineObjectFlags = 13;

int32_t g_HiddenRootID = 0;

UserListNode<Renderer>& UpdateQueue()
{
    static UserListNode<Renderer> head;
    return head;
}

SceneRendererRegistry* SceneRegistry()
{
    return HasSceneRendererRegistry() ? &GetSceneRendererRegistry() : nullptr;
}

void OnRendererTransformChanged(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Renderer*>(receiver)->SetTransformDirty();
}

void OnRendererLayersChanged(Object* receiver, int32_t, const MessagePayload&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    if (SceneRendererRegistry* registry = SceneRegistry(); registry != nullptr && renderer.IsInScene())
        registry->SetNodeLayer(renderer.GetSceneHandle(), renderer.GetLayer());
}

void InitializeRendererClass()
{
    if (GetMessageHandlerTable() != nullptr)
        Renderer::RegisterMessageHandlers();
    RegisterRendererAnimationBindings();
}

void CleanupRendererClass()
{
    Renderer::ForgetHiddenRoot();
    CleanupRendererAnimationBindings();
}

Transform* ResolveTransform(PPtr<Transform> reference)
{
    if (reference.IsNull())
        return nullptr;
    return dynamic_cast<Transform*>(DereferenceInstanceID(reference.GetInstanceID()));
}

Material* ResolveMaterial(PPtr<Material> reference)
{
    if (reference.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Material::kClassID ? static_cast<Material*>(object) : nullptr;
}
} // namespace

void RendererPropertyStorage::RefreshView()
{
    view.records = records.data();
    view.recordCount = static_cast<int32_t>(records.size());
    view.values = values.data();
    view.valueCount = static_cast<int32_t>(values.size());
}

Renderer* ScriptingObjectToRenderer(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<Renderer>(wrapper);
}

Renderer* ScriptingObjectToRendererOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<Renderer>(wrapper);
}

int16_t SortingLayerIndexOfID(uint32_t uniqueID)
{
    const TagManager* tags = GetTagManager();
    if (tags == nullptr)
        return 0;
    const int32_t index = tags->SortingLayerIDToIndex(uniqueID);
    return static_cast<int16_t>(std::clamp<int32_t>(index, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

Renderer::Renderer(uint8_t rendererKind, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(rendererKind), m_UpdateNode(this)
{
    // The kind follows the renderer type, set by now and never changed.
    SetBatchable(this);
}

Renderer::~Renderer()
{
    m_UpdateNode.Unlink();
    // A renderer that goes without being deactivated must not leave the culling walk a node
    // pointing at freed memory.
    if (m_SceneHandle != -1)
    {
        if (SceneRendererRegistry* registry = SceneRegistry())
        {
            const int32_t handle = m_SceneHandle;
            registry->UnregisterRenderer(handle);
            if (static_cast<size_t>(handle) < registry->GetNodeCount() && registry->GetNodes()[handle].renderer == this)
                registry->GetNodes()[handle].renderer = nullptr;
        }
        m_SceneHandle = -1;
    }
    SetCustomProperties(nullptr);
    delete m_PropertyStorage;
    m_PropertyStorage = nullptr;
    if (m_LODGroup != nullptr)
        m_LODGroup->ForgetRenderer(*this);
}

void Renderer::RegisterMessageHandlers()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnRendererTransformChanged, kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &OnRendererLayersChanged, kOnLayersChanged.parameterKind);
}

void Renderer::RegisterClassCallbacks()
{
    ClassRegistration<Renderer>::RegisterClassCallbacks(&InitializeRendererClass, nullptr, &CleanupRendererClass);
}

// Life cycle ------------------------------------------------------------------------------------

void Renderer::Awaken(AwakeMode mode)
{
    Component::Awaken(mode);
    if ((static_cast<int32_t>(mode) & 1) == 0)
        SetVisibilitySwitch(m_VisibilitySwitch);
    GameObject* gameObject = GetGameObject();
    SetUpdateQueued(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    RecomputeSortingKey();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    RepairSubsetIndices();
}

void Renderer::Reset()
{
    Component::Reset();
    SetMaterialCount(1);
}

void Renderer::Deactivate(int32_t mode)
{
    Component::Deactivate(mode);
    RemoveFromScene();
    SetUpdateQueued(false);
}

void Renderer::SetSupportedMessages(int32_t bits)
{
    if (SceneRendererRegistry* registry = SceneRegistry(); registry != nullptr && IsInScene())
        registry->SetNodeWillRender(m_SceneHandle, (bits & kSupportsOnWillRenderObject) != 0);
}

// Scene membership ------------------------------------------------------------------------------

bool Renderer::ShouldBeInScene()
{
    if (!m_Enabled || !m_VisibilitySwitch)
        return false;
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetVisibilitySwitch(m_VisibilitySwitch);
}

void Renderer::SetVisibilitySwitch(bool visible)
{
    m_VisibilitySwitch = visible;
    const bool shouldBeInScene = ShouldBeInScene();
    if (IsInScene() == shouldBeInScene)
        return;
    if (shouldBeInScene)
    {
        SetUpdateQueued(true);
        return;
    }
    RemoveFromScene();
    SetUpdateQueued(false);
    InvokeEventCallbacks(static_cast<int32_t>(ObjectEventCode::BecameInvisible));
}

void Renderer::SetUpdateQueued(bool queued)
{
    if (!queued)
        m_UpdateNode.Unlink();
    else if (!m_UpdateNode.IsLinked())
        m_UpdateNode.InsertAfter(UpdateQueue());
}

void Renderer::RunQueuedUpdates()
{
    UserListNode<Renderer>& queue = UpdateQueue();
    if (!queue.IsLinked())
        return;
    // The pass works on the queue as it stood: renderers queued meanwhile land in the emptied
    // global list for the next pass, and one destroyed meanwhile unlinks itself from this one.
    UserListNode<Renderer> pass;
    pass.next = queue.next;
    pass.previous = queue.previous;
    pass.next->previous = &pass;
    pass.previous->next = &pass;
    queue.next = queue.previous = &queue;
    while (pass.IsLinked())
    {
        UserListNode<Renderer>* node = pass.next;
        node->Unlink();
        if (node->owner != nullptr)
            node->owner->QueuedUpdate();
    }
}

size_t Renderer::GetQueuedUpdateCount()
{
    size_t count = 0;
    UserListNode<Renderer>& queue = UpdateQueue();
    for (UserListNode<Renderer>* node = queue.next; node != &queue; node = node->next)
        ++count;
    return count;
}

void Renderer::QueuedUpdate()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    SceneRendererRegistry* registry = SceneRegistry();
    if (registry == nullptr)
        return;
    if (!IsInScene())
    {
        const int32_t handle = registry->RegisterRenderer(*this);
        if (handle == -1)
        {
            // Refused while the registry defers changes: try again in the next pass rather than
            // stay out of the scene until something else happens to queue it.
            SetUpdateQueued(true);
            return;
        }
        m_SceneHandle = handle;
    }
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    SceneRendererRegistry* registry = SceneRegistry();
    if (registry == nullptr || !IsInScene())
        return;
    const AABB bounds = GetWorldAABB();
    const GameObject* gameObject = GetGameObject();
    const bool willRender =
        gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsOnWillRenderObject) != 0;
    int32_t lodIndex = 0;
    uint32_t lodMask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetRendererLODInfo(*this, lodIndex, lodMask);
    registry->UpdateNode(m_SceneHandle, bounds, GetLayer(), willRender, lodIndex, lodMask);
}

void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    const bool wasVisible = m_Visible;
    const int32_t handle = m_SceneHandle;
    m_SceneHandle = -1;
    if (SceneRendererRegistry* registry = SceneRegistry())
    {
        registry->UnregisterRenderer(handle);
        // A removal deferred during a message walk leaves the node behind until it is carried
        // out; it must no longer reach this renderer (which may be gone by then).
        if (static_cast<size_t>(handle) < registry->GetNodeCount() && registry->GetNodes()[handle].renderer == this)
            registry->GetNodes()[handle].renderer = nullptr;
    }
    if (wasVisible)
        BecameInvisible();
}

void Renderer::MarkBoundsDirty()
{
    m_BoundsDirty = true;
    if (SceneRendererRegistry* registry = SceneRegistry(); registry != nullptr && IsInScene())
        registry->SetNodeBoundsDirty(m_SceneHandle);
}

void Renderer::SetTransformDirty()
{
    m_TransformDirty = true;
    MarkBoundsDirty();
}

void Renderer::BecameVisible()
{
    m_Visible = true;
    InvokeEventCallbacks(static_cast<int32_t>(ObjectEventCode::BecameVisible));
    SendMessageToGameObject(kOnBecameVisible, MessagePayload{});
}

void Renderer::WillRenderObject()
{
    SendMessageToGameObject(kOnWillRenderObject, MessagePayload{});
}

void Renderer::BecameInvisible()
{
    m_Visible = false;
    SendMessageToGameObject(kOnBecameInvisible, MessagePayload{});
    InvokeEventCallbacks(static_cast<int32_t>(ObjectEventCode::BecameInvisible));
}

int32_t Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}

// Transform and bounds ---------------------------------------------------------------------------

Transform* Renderer::GetTransformForRendering()
{
    if (IsStaticBatched())
    {
        if (Transform* root = ResolveTransform(m_StaticBatchRoot))
            return root;
        return GetHiddenRootTransform();
    }
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Renderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        m_TransformType = transform->CalculateWorldMatrix(m_WorldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
    if ((m_TransformType & kScaleKindMask) != 0)
    {
        // Scale is drawn apart from the matrix: uniform scale through the inverse scale the
        // device rescales normals with, non-uniform scale through the pre-scaled mesh copy.
        Matrix4x4f residualScale;
        float uniformScale = 1.0f;
        transform->GetWorldMatrixSplitNonUniformScale(m_WorldMatrix, residualScale, uniformScale);
        m_InverseScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        if ((m_TransformType & kNonUniformScaleTransform) != 0)
        {
            UpdateLocalAABB();
            m_LocalAABB = TransformAABB(m_LocalAABB, residualScale);
        }
    }
}

// Materials and subsets --------------------------------------------------------------------------

PPtr<Material> Renderer::GetMaterial(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size())
        return PPtr<Material>();
    return m_Materials[static_cast<size_t>(index)];
}

void Renderer::SetMaterialCount(int32_t count)
{
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    if (wanted == m_Materials.size())
        return;
    m_Materials.resize(wanted);
    RepairSubsetIndices();
    MarkBoundsDirty();
}

void Renderer::SetMaterialPPtr(int32_t index, PPtr<Material> material)
{
    if (index >= 0 && static_cast<size_t>(index) < m_Materials.size())
        m_Materials[static_cast<size_t>(index)] = material;
}

Material* Renderer::GetMaterialInstance(int32_t index, int32_t flags)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Materials.size())
        return nullptr;
    Material* held = ResolveMaterial(m_Materials[static_cast<size_t>(index)]);
    Material* instance = Material::GetInstantiatedMaterial(held, *this, flags);
    if (instance != held)
    {
        if (m_Materials.size() < static_cast<size_t>(index) + 1)
            SetMaterialCount(index + 1);
        m_Materials[static_cast<size_t>(index)] = PPtr<Material>(instance);
    }
    return instance;
}

Material* Renderer::GetMaterialForScript()
{
    if (m_Materials.empty())
        SetMaterialCount(1);
    return GetMaterialInstance(0);
}

void Renderer::SetMaterialForScript(Material* material)
{
    SetMaterialCount(std::max<int32_t>(GetMaterialCount(), 1));
    m_Materials[0] = PPtr<Material>(material);
}

void Renderer::SetSharedMaterialsForScript(const Material* const* materials, int32_t count)
{
    SetMaterialCount(count);
    for (int32_t i = 0; i < count; ++i)
        m_Materials[static_cast<size_t>(i)] = PPtr<Material>(materials[i]);
}

void Renderer::RepairSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t previous = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = previous; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    MarkBoundsDirty();
}

int32_t Renderer::GetSubsetIndex(int32_t index) const
{
    if (m_SubsetIndices.empty() || index < 0 || static_cast<size_t>(index) >= m_SubsetIndices.size())
        return index;
    return static_cast<int32_t>(m_SubsetIndices[static_cast<size_t>(index)]);
}

void Renderer::SetSubsetIndex(int32_t index, int32_t subMesh)
{
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    if (index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<size_t>(index)] = static_cast<uint32_t>(subMesh);
    MarkBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    m_SubsetIndices.shrink_to_fit();
    MarkBoundsDirty();
}

// Other ------------------------------------------------------------------------------------------

void Renderer::Render(int subMeshIndex, const MaterialPass& pass)
{
    if (pass.channels != nullptr)
        Render(static_cast<int32_t>(subMeshIndex), *pass.channels);
}

BatchRendererKind Renderer::GetBatchKind() const
{
    switch (m_RendererType)
    {
    case kRendererMesh: return BatchRendererKind::Mesh;
    case kRendererSprite: return BatchRendererKind::Sprite;
    // The particle system renderer's kind (its class lives in the particles module).
    case static_cast<uint8_t>(BatchRendererKind::Particle): return BatchRendererKind::Particle;
    default: return BatchRendererKind::None;
    }
}

Vector3f Renderer::GetLightProbePosition(const Vector3f& point) const
{
    if (const Transform* anchor = ResolveTransform(m_LightProbeAnchor))
        return anchor->GetPosition();
    return point;
}

uint32_t Renderer::GetSortingLayerID() const
{
    if (m_SortingLayer == 0)
        return 0;
    const TagManager* tags = GetTagManager();
    if (tags == nullptr)
        return 0;
    const int64_t index = static_cast<int64_t>(m_SortingLayer) + tags->GetDefaultLayerPosition();
    const std::vector<SortingLayerEntry>& layers = tags->GetSortingLayers();
    if (index < 0 || index >= static_cast<int64_t>(layers.size()))
        return 0;
    return layers[static_cast<size_t>(index)].uniqueID;
}

void Renderer::SetSortingOrder(int16_t order)
{
    m_SortingOrder = order;
    RecomputeSortingKey();
}

void Renderer::SetSortingLayerID(uint32_t uniqueID)
{
    m_SortingLayerID = uniqueID;
    m_SortingLayer = SortingLayerIndexOfID(uniqueID);
    RecomputeSortingKey();
}

void Renderer::RecomputeSortingKey()
{
    SetSortingKey(ComputeSortingKey(m_SortingOrder, m_SortingLayer));
}

RendererPropertyStorage& Renderer::GetOrCreatePropertyBlock()
{
    if (m_PropertyStorage == nullptr)
        m_PropertyStorage = new RendererPropertyStorage();
    return *m_PropertyStorage;
}

void Renderer::CommitPropertyBlock()
{
    if (m_PropertyStorage == nullptr)
        return;
    m_PropertyStorage->RefreshView();
    SetCustomProperties(&m_PropertyStorage->view);
}

Transform* Renderer::GetHiddenRootTransform()
{
    if (g_HiddenRootID != 0)
    {
        if (auto* root = dynamic_cast<GameObject*>(DereferenceInstanceID(g_HiddenRootID)))
            return root->GetTransform();
    }
    GameObject* root = CreateGameObjectWithComponentsAndFlags("Static Batch Root", true, kHiddenEngineObjectFlags,
                                                               "Transform", nullptr);
    if (root == nullptr)
        return nullptr;
    g_HiddenRootID = root->GetInstanceID();
    return root->GetTransform();
}

GameObject* Renderer::GetHiddenRootIfExists()
{
    return g_HiddenRootID != 0 ? dynamic_cast<GameObject*>(DereferenceInstanceID(g_HiddenRootID)) : nullptr;
}

void Renderer::ForgetHiddenRoot()
{
    g_HiddenRootID = 0;
}

void ApplyCustomPropertiesToDevice(const CustomPropertyBlock& block)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    // Each record becomes whole 16-byte values and one descriptor (name, then rows << 8 |
    // columns, then its first value); the storage is reused from draw to draw.
    static std::vector<std::array<float, 4>> values;
    static std::vector<uint32_t> descriptors;
    values.clear();
    descriptors.clear();
    for (int32_t i = 0; i < block.recordCount; ++i)
    {
        const CustomPropertyRecord& record = block.records[i];
        const int32_t size = record.rows * record.columns;
        // A texture reaches the draw through the material the pass applies (ApplyCustomProperties).
        if (record.isTexture || size <= 0 || record.offset < 0 || record.offset > block.valueCount - size)
            continue;
        descriptors.push_back(static_cast<uint32_t>(record.nameID));
        descriptors.push_back(static_cast<uint32_t>(record.rows) << 8 | record.columns);
        descriptors.push_back(static_cast<uint32_t>(values.size()));
        for (int32_t v = 0; v < size; v += 4)
        {
            std::array<float, 4> value{};
            for (int32_t c = 0; c < 4 && v + c < size; ++c)
                value[static_cast<size_t>(c)] = block.values[record.offset + v + c];
            values.push_back(value);
        }
    }
    MaterialPropertyBlock deviceBlock;
    deviceBlock.values = reinterpret_cast<const float(*)[4]>(values.data());
    deviceBlock.valueCount = values.size();
    deviceBlock.descriptors = descriptors.data();
    deviceBlock.descriptorCount = descriptors.size();
    device->SetMaterialProperties(deviceBlock);
}
