#include "Runtime/Camera/LODGroup.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(LODGroup)

namespace
{
void OnLODGroupTransformChanged(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<LODGroup*>(receiver)->HandleTransformChanged(payload.value.intValue);
}

void InitializeLODGroupClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(LODGroup::kClassID, kOnTransformChanged, &OnLODGroupTransformChanged,
                               kOnTransformChanged.parameterKind);
}

RendererNode* NodeOf(const BaseRenderer& renderer)
{
    const int32_t handle = renderer.GetSceneHandle();
    if (handle < 0 || !HasSceneRendererRegistry())
        return nullptr;
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    if (static_cast<size_t>(handle) >= registry.GetNodeCount())
        return nullptr;
    return &registry.GetNodes()[handle];
}

Transform* TransformOf(const LODGroup& group)
{
    GameObject* gameObject = const_cast<LODGroup&>(group).GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace

LODGroup::~LODGroup()
{
    // The registry and the renderers must not keep a pointer to a group that is gone.
    RemoveFromRegistry();
}

void LODGroup::RegisterClassCallbacks()
{
    ClassRegistration<LODGroup>::RegisterClassCallbacks(&InitializeLODGroupClass);
}

void LODGroup::Awaken(AwakeMode mode)
{
    Component::Awaken(mode);
    RemoveFromRegistry();
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        AddToRegistry();
}

void LODGroup::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_LODs.size() > kMaxLODLevels)
        m_LODs.resize(kMaxLODLevels);
}

void LODGroup::Reset()
{
    Component::Reset();
    m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::SmartReset()
{
    Component::SmartReset();
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::Deactivate(int32_t mode)
{
    Component::Deactivate(mode);
    RemoveFromRegistry();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSize() const
{
    const Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return m_Size;
    const Matrix3x3f rotationAndScale = transform->GetWorldRotationAndScale();
    float largest = 0.0f;
    for (int column = 0; column < 3; ++column)
    {
        const Vector3f axis(rotationAndScale.Get(0, column), rotationAndScale.Get(1, column),
                            rotationAndScale.Get(2, column));
        largest = std::max(largest, Magnitude(axis));
    }
    return m_Size * largest;
}

void LODGroup::SetRegistryIndex(int32_t index)
{
    m_RegistryIndex = index;
    for (BaseRenderer* renderer : m_AttachedRenderers)
    {
        if (RendererNode* node = NodeOf(*renderer))
            node->lodGroupIndex = index;
    }
}

void LODGroup::AddToRegistry()
{
    if (m_Enabled && HasLODGroupRegistry())
        GetLODGroupRegistry().AddGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    else
        m_RegistryIndex = 0;
    AttachRenderers();
}

void LODGroup::RemoveFromRegistry()
{
    if (m_RegistryIndex == -1)
        return;
    DetachRenderers();
    if (m_RegistryIndex > 0 && HasLODGroupRegistry())
        GetLODGroupRegistry().RemoveGroup(*this);
    m_RegistryIndex = -1;
}

void LODGroup::Refresh()
{
    if (m_RegistryIndex == -1)
        return;
    RemoveFromRegistry();
    AddToRegistry();
}

void LODGroup::AttachRenderers()
{
    const size_t levels = std::min<size_t>(m_LODs.size(), kMaxLODLevels);
    for (size_t i = 0; i < levels; ++i)
    {
        const uint32_t bit = 1u << i;
        for (const LODRenderer& entry : m_LODs[i].renderers)
        {
            BaseRenderer* renderer = ResolveRenderer(entry.renderer.GetInstanceID());
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                if (RendererNode* node = NodeOf(*renderer))
                {
                    node->lodGroupIndex = m_RegistryIndex;
                    node->lodMask = bit;
                }
                m_AttachedRenderers.push_back(renderer);
            }
            else if (owner != this)
            {
                Object* object = DereferenceInstanceID(entry.renderer.GetInstanceID());
                const std::string rendererName = object != nullptr ? object->GetName() : std::string();
                ReportLogMessage(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                              rendererName.c_str(), GetName().c_str(), owner->GetName().c_str())
                                     .c_str(),
                                 0, "", __LINE__, kLogModeWarning, entry.renderer.GetInstanceID());
            }
            else if (RendererNode* node = NodeOf(*renderer))
                node->lodMask |= bit;
        }
    }
}

void LODGroup::DetachRenderers()
{
    for (BaseRenderer* renderer : m_AttachedRenderers)
    {
        renderer->SetLODGroup(nullptr);
        if (RendererNode* node = NodeOf(*renderer))
        {
            node->lodGroupIndex = 0;
            node->lodMask = 0;
        }
    }
    m_AttachedRenderers.ResizeWithValue(0, nullptr);
}

void LODGroup::GetRendererLODInfo(const BaseRenderer& renderer, int32_t& outIndex, uint32_t& outMask) const
{
    outIndex = 0;
    outMask = 0;
    if (renderer.GetLODGroup() != this)
        return;
    const size_t levels = std::min<size_t>(m_LODs.size(), kMaxLODLevels);
    for (size_t i = 0; i < levels; ++i)
    {
        for (const LODRenderer& entry : m_LODs[i].renderers)
        {
            if (ResolveRenderer(entry.renderer.GetInstanceID()) == &renderer)
                outMask |= 1u << i;
        }
    }
    outIndex = std::max(m_RegistryIndex, 0);
}

void LODGroup::ForgetRenderer(BaseRenderer& renderer)
{
    for (size_t i = 0; i < m_AttachedRenderers.size(); ++i)
    {
        if (m_AttachedRenderers[i] != &renderer)
            continue;
        m_AttachedRenderers[i] = m_AttachedRenderers[m_AttachedRenderers.size() - 1];
        m_AttachedRenderers.ResizeWithValue(m_AttachedRenderers.size() - 1, nullptr);
        renderer.SetLODGroup(nullptr);
        return;
    }
}

void LODGroup::HandleTransformChanged(int32_t changeBits)
{
    if (m_RegistryIndex <= 0 || !HasLODGroupRegistry())
        return;
    if ((changeBits & kScaleChanged) != 0)
        GetLODGroupRegistry().UpdateGroup(m_RegistryIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        GetLODGroupRegistry().UpdateReferencePoint(m_RegistryIndex, GetWorldReferencePoint());
}
