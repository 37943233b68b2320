#include "Runtime/UI/CanvasRenderer.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int32_t kStencilCopyHideFlags = 13;
// An awake after loading leaves the entry to the canvas's own rebuild.
constexpr int32_t kLoadedAwakeBit = 1;
// The stencil operations of the shader runtime.
constexpr float kStencilOpReplace = 2.0f;
constexpr float kStencilOpZero = 1.0f;
constexpr int32_t kTransformMoved = kPositionChanged | kRotationChanged | kScaleChanged;
constexpr uint16_t kTransformDirtyBits = CanvasRenderer::kDirtyHierarchyIndex | CanvasRenderer::kDirtyAlpha |
                                         CanvasRenderer::kDirtyStencilKind | CanvasRenderer::kDirtyMatrix |
                                         CanvasRenderer::kDirtyBounds;

void OnRendererTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(payload.value.intValue);
}

void OnRendererGroupChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

Material* ResolveRendererMaterial(int32_t instanceID)
{
    Object* object = DereferenceInstanceID(instanceID);
    return object != nullptr && IsDerivedFrom(object->GetClassID(), Material::kClassID) ? static_cast<Material*>(object)
                                                                                         : nullptr;
}

struct StencilProperties
{
    int32_t stencil = FastPropertyName::FromString("_Stencil");
    int32_t op = FastPropertyName::FromString("_StencilOp");
    int32_t readMask = FastPropertyName::FromString("_StencilReadMask");
    int32_t writeMask = FastPropertyName::FromString("_StencilWriteMask");
    int32_t colorMask = FastPropertyName::FromString("_ColorMask");
};

const StencilProperties& GetStencilProperties()
{
    static const StencilProperties properties;
    return properties;
}
} // namespace

Canvas* FindCanvasAbove(Transform* transform)
{
    for (Transform* walk = transform; walk != nullptr; walk = walk->GetParent())
    {
        GameObject* gameObject = walk->GetGameObject();
        if (gameObject == nullptr)
            continue;
        if (Component* canvas = gameObject->FindComponentExact(Canvas::kClassID))
            return static_cast<Canvas*>(canvas);
    }
    return nullptr;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(CanvasRenderer)

void CanvasRenderer::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnRendererTransformChangedMessage,
                           kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnCanvasGroupChanged, &OnRendererGroupChangedMessage,
                           kOnCanvasGroupChanged.parameterKind);
}

void CanvasRenderer::RegisterClassCallbacks()
{
    ClassRegistration<CanvasRenderer>::RegisterClassCallbacks(&CanvasRenderer::InitializeClass);
}

CanvasRenderer::~CanvasRenderer()
{
    if (m_MainSlot.IsRegistered())
        m_MainSlot.canvas->RemoveEntry(m_MainSlot);
    if (m_ClosingSlot.IsRegistered())
        m_ClosingSlot.canvas->RemoveEntry(m_ClosingSlot);
    Clear();
    if (HasCanvasManager())
        GetCanvasManager().ForgetRenderer(this);
}

Transform* CanvasRenderer::GetTransformOrNull() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransform() : nullptr;
}

Canvas* CanvasRenderer::GetCanvas() const
{
    // Held by instance ID: a canvas destroyed since is simply gone.
    Object* object = DereferenceInstanceID(m_Canvas);
    return object != nullptr && object->GetClassID() == Canvas::kClassID ? static_cast<Canvas*>(object) : nullptr;
}

Canvas* CanvasRenderer::FindAndStoreCanvas()
{
    Canvas* canvas = FindCanvasAbove(GetTransformOrNull());
    m_Canvas = canvas != nullptr ? canvas->GetInstanceID() : 0;
    return canvas;
}

void CanvasRenderer::AddToDirtySet()
{
    if (Canvas* canvas = GetCanvas())
        GetCanvasManager().AddDirtyRenderer(canvas, this);
}

void CanvasRenderer::MarkAllDirty(uint16_t bits)
{
    m_DirtyBits |= bits;
    AddToDirtySet();
}

void CanvasRenderer::MarkOrderDirtyUpFrom(Canvas* canvas)
{
    // Up to the first canvas that already has entries: it holds the placeholder of the ones
    // below, and its rebuild reaches them.
    for (Canvas* parent = canvas->GetParentCanvas(); parent != nullptr; parent = parent->GetParentCanvas())
    {
        parent->SetOrderDirty();
        if (!parent->GetEntries().empty())
            break;
    }
}

void CanvasRenderer::Awaken(AwakeMode mode)
{
    Component::Awaken(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    if (!m_MainSlot.IsRegistered() && (static_cast<int32_t>(mode) & kLoadedAwakeBit) == 0)
    {
        if (Canvas* canvas = FindAndStoreCanvas())
        {
            canvas->SetOrderDirty();
            MarkOrderDirtyUpFrom(canvas);
        }
    }
    // Changes made while inactive waited in the bits; the canvas applies them now.
    if (m_DirtyBits != 0)
        AddToDirtySet();
}

void CanvasRenderer::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_MainSlot.IsRegistered())
        m_MainSlot.canvas->SetOrderDirty();
}

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    if (!(color == m_Color))
        m_Color = color;
    MarkAllDirty(kDirtyColor);
}

void CanvasRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        CreateStencilMaterials();
    else
        DestroyStencilMaterials();
    OnTransformChanged(kSiblingOrderChanged);
    MarkAllDirty(kDirtyMaterial);
}

void CanvasRenderer::SetMaterial(Object* material, Object* texture)
{
    const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    bool changed = false;
    if (materialID != m_Material)
    {
        m_Material = materialID;
        DestroyStencilMaterials();
        if (m_IsMask)
            CreateStencilMaterials();
        changed = true;
    }
    if (textureID != m_Texture)
    {
        m_Texture = textureID;
        changed = true;
    }
    if (changed)
        MarkAllDirty(kDirtyMaterial);
}

void CanvasRenderer::FreeVertices()
{
    if (m_Vertices != nullptr)
        MemoryFree(m_Vertices, kMemRenderer);
    m_Vertices = nullptr;
    m_VertexCount = 0;
    m_VertexCapacity = 0;
}

void CanvasRenderer::SetVertices(const UIVertex* vertices, int32_t count)
{
    count = vertices != nullptr ? std::max(count, 0) : 0;
    // The storage grows at least twofold and shrinks only to a quarter, so a count that changes
    // by a quad a frame does not reallocate every frame.
    if (count == 0 || count > m_VertexCapacity || count < m_VertexCapacity / 4)
    {
        const int32_t held = m_VertexCapacity;
        const int32_t capacity = count > held && held <= INT32_MAX / 2 ? std::max(count, 2 * held) : count;
        FreeVertices();
        if (capacity > 0)
            m_Vertices = static_cast<UIVertex*>(MemoryAllocate(sizeof(UIVertex) * static_cast<size_t>(capacity), 16,
                                                               kMemRenderer, 0, __FILE__, __LINE__));
        m_VertexCapacity = capacity;
    }
    m_VertexCount = count;
    if (count > 0)
        std::memcpy(static_cast<void*>(m_Vertices), vertices, sizeof(UIVertex) * static_cast<size_t>(count));
    MarkAllDirty(kDirtyVertices | kDirtyLocalBounds | kDirtyBounds);
}

void CanvasRenderer::Clear()
{
    FreeVertices();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_Material != 0)
    {
        m_Material = 0;
        DestroyStencilMaterials();
        if (m_IsMask)
            CreateStencilMaterials();
    }
    m_Texture = 0;
    MarkAllDirty(kDirtyEvenWhenInactive | kDirtyColor | kDirtyVertices | kDirtyMaterial | kDirtyLocalBounds |
                 kDirtyBounds);
}

int32_t CanvasRenderer::GetAbsoluteDepth() const
{
    return m_MainSlot.IsRegistered() ? m_MainSlot.absoluteDepth : -1;
}

void CanvasRenderer::CreateStencilMaterials()
{
    Material* base = ResolveRendererMaterial(m_Material);
    if (base == nullptr)
        return;
    const StencilProperties& names = GetStencilProperties();
    const bool hasStencil = base->HasProperty(names.stencil);
    const bool hasOp = base->HasProperty(names.op);
    const bool hasReadMask = base->HasProperty(names.readMask);
    const bool hasWriteMask = base->HasProperty(names.writeMask);
    const int32_t below = hasStencil ? static_cast<int32_t>(base->GetFloat(names.stencil)) : 0;
    // This mask's own bit: inside d masks graphics test against 2^d - 1.
    const int32_t bit = below + 1;
    const auto value = [](int32_t v) { return static_cast<float>(v); };

    if (Material* stencil = Material::CreateFromMaterial(*base, kStencilCopyHideFlags))
    {
        if (hasOp)
            stencil->SetFloat(names.op, kStencilOpReplace);
        if (hasReadMask && hasStencil)
            stencil->SetFloat(names.readMask, value(below));
        if (hasWriteMask && hasStencil)
            stencil->SetFloat(names.writeMask, value(bit));
        if (hasStencil)
            stencil->SetFloat(names.stencil, value(below | bit));
        m_StencilMaterial = stencil->GetInstanceID();
    }
    if (Material* unmask = Material::CreateFromMaterial(*base, kStencilCopyHideFlags))
    {
        unmask->SetFloat(names.op, kStencilOpZero);
        unmask->SetFloat(names.colorMask, 0.0f);
        if (hasReadMask && hasStencil)
            unmask->SetFloat(names.readMask, value(below | bit));
        if (hasWriteMask && hasStencil)
            unmask->SetFloat(names.writeMask, value(bit));
        if (hasStencil)
            unmask->SetFloat(names.stencil, value(below | bit));
        m_UnmaskMaterial = unmask->GetInstanceID();
    }
}

void CanvasRenderer::DestroyStencilMaterials()
{
    for (int32_t* id : {&m_StencilMaterial, &m_UnmaskMaterial})
    {
        if (Material* material = ResolveRendererMaterial(*id))
            DestroyObjectChecked(material, true);
        *id = 0;
    }
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    MarkAllDirty(kDirtyAlpha);
}

void CanvasRenderer::OnTransformChanged(int32_t bits)
{
    Canvas* holding = m_MainSlot.canvas;
    if ((bits & kParentChanged) != 0)
    {
        if (Canvas* old = GetCanvas(); old != nullptr && HasCanvasManager())
            GetCanvasManager().RemoveDirtyRenderer(old, this);
        if (Canvas* canvas = FindAndStoreCanvas())
        {
            canvas->SetOrderDirty();
            if (holding != nullptr && holding != canvas)
                holding->SetOrderDirty();
            MarkOrderDirtyUpFrom(canvas);
        }
        else if (holding != nullptr)
            holding->SetOrderDirty();
    }
    if ((bits & kSiblingOrderChanged) != 0 && holding != nullptr)
        holding->SetOrderDirty();
    if ((bits & kTransformMoved) != 0)
    {
        // A pixel-perfect canvas snaps geometry to pixels: the graphic must regenerate it.
        Canvas* canvas = GetCanvas();
        GameObject* gameObject = GetGameObject();
        if (canvas != nullptr && gameObject != nullptr && canvas->GetRenderMode() != Canvas::kWorldSpace &&
            canvas->GetPixelPerfect())
            gameObject->SendMessageToComponents(kOnRectTransformDimensionsChange, MessagePayload::None());
    }
    if (holding == nullptr || !holding->IsOrderDirty())
        MarkAllDirty(kTransformDirtyBits);
}

void CanvasRenderer::ApplyDirtyBits()
{
    if (m_DirtyBits == 0 || (!m_MainSlot.IsRegistered() && !m_ClosingSlot.IsRegistered()))
        return;
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if (!active && (m_DirtyBits & kDirtyEvenWhenInactive) == 0)
        return;
    for (CanvasRendererSlot* slot : {&m_MainSlot, &m_ClosingSlot})
    {
        if (!slot->IsRegistered())
            continue;
        std::vector<CanvasElementEntry>& entries = slot->canvas->GetEntries();
        if (slot->entryIndex < 0 || static_cast<size_t>(slot->entryIndex) >= entries.size())
            continue;
        UpdateEntry(entries[static_cast<size_t>(slot->entryIndex)], slot == &m_ClosingSlot, m_DirtyBits);
        if ((m_DirtyBits & kDirtyAllEntry & ~kDirtyVertexValues) != 0)
            slot->canvas->SetGeometryDirty();
        else
            slot->canvas->SetVertexValuesDirty();
    }
    m_DirtyBits = 0;
}

void CanvasRenderer::UpdateEntry(CanvasElementEntry& entry, bool closing, uint16_t bits)
{
    Canvas* owner = closing ? m_ClosingSlot.canvas : m_MainSlot.canvas;
    Transform* transform = GetTransformOrNull();
    if ((bits & kDirtyHierarchyIndex) != 0)
        entry.hierarchyIndex = m_MainSlot.IsRegistered() ? m_MainSlot.entryIndex : -1;
    if ((bits & kDirtyMatrix) != 0)
    {
        const Matrix4x4f local = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
        Matrix4x4f matrix;
        MultiplyAffineMatrices(owner->GetCanvasMatrix(), local, matrix);
        entry.SetMatrix(matrix);
    }
    if ((bits & kDirtyVertices) != 0)
    {
        entry.vertices = m_Vertices;
        entry.vertexCount = m_VertexCount;
    }
    if ((bits & kDirtyLocalBounds) != 0)
    {
        entry.localBounds.Init();
        for (int32_t v = 0; v < m_VertexCount; ++v)
            entry.localBounds.Encapsulate(m_Vertices[v].position);
    }
    if ((bits & kDirtyBounds) != 0)
        entry.canvasRect = CanvasRectOfBounds(entry.localBounds, entry.matrix);
    if ((bits & kDirtyStencilKind) != 0)
        entry.stencilKind = closing ? CanvasStencilKind::Unmask : (m_IsMask ? CanvasStencilKind::Mask : CanvasStencilKind::Normal);
    if ((bits & kDirtyColor) != 0)
        entry.color = m_Color;
    if ((bits & kDirtyAlpha) != 0)
    {
        GameObject* canvasObject = owner->GetGameObject();
        entry.alpha = GetGroupAlpha(transform, canvasObject != nullptr ? canvasObject->GetTransform() : nullptr, 1.0f);
    }
    if ((bits & kDirtyMaterial) != 0)
    {
        switch (entry.stencilKind)
        {
        case CanvasStencilKind::Mask: entry.material = m_StencilMaterial; break;
        case CanvasStencilKind::Unmask: entry.material = m_UnmaskMaterial; break;
        default: entry.material = m_Material; break;
        }
        entry.texture = m_Texture;
    }
}
