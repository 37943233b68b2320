#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/UI/CanvasBatchTypes.h"

#include <cstdint>

class Canvas;
class Material;
class Transform;

// The geometry of one UI element as the scripts hand it over: vertices, colour, material and
// texture, and whether it masks its subtree. It does not draw: it owns an entry in its canvas's
// element list (a mask owns a second one closing its subtree) and keeps it current through
// dirty bits, which the canvas applies when it prepares its batches.
class CanvasRenderer : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 222;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "CanvasRenderer";
    static constexpr bool kIsAbstract = false;

    // Pending entry updates, applied in a fixed order (ApplyDirtyBits).
    enum DirtyBits : uint16_t
    {
        kDirtyBounds = 0x001,
        kDirtyMatrix = 0x002,
        kDirtyLocalBounds = 0x004,
        kDirtyMaterial = 0x008,
        kDirtyStencilKind = 0x010,
        kDirtyVertices = 0x020,
        kDirtyColor = 0x040,
        kDirtyAlpha = 0x080,
        kDirtyHierarchyIndex = 0x100,
        // Apply even while the game object is inactive.
        kDirtyEvenWhenInactive = 0x200,
        kDirtyAllEntry = 0x1FF,
        // The updates that change only values written into the vertices, no depth, order or
        // batch of the canvas.
        kDirtyVertexValues = kDirtyColor | kDirtyAlpha,
    };

    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~CanvasRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // Always schedules the colour update, even for the same colour.
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetIsMask(bool isMask);
    bool GetIsMask() const { return m_IsMask; }
    // Either may be null.
    void SetMaterial(Object* material, Object* texture);
    int32_t GetMaterialID() const { return m_Material; }
    int32_t GetTextureID() const { return m_Texture; }
    int32_t GetStencilMaterialID() const { return m_StencilMaterial; }
    int32_t GetUnmaskMaterialID() const { return m_UnmaskMaterial; }
    // Copies the records; the array is reallocated only when the count changes.
    void SetVertices(const UIVertex* vertices, int32_t count);
    const UIVertex* GetVertices() const { return m_Vertices; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    // Drops the geometry, colour, material and texture; applied at once even while inactive.
    void Clear();
    // The depth the last order rebuild gave the element, -1 without an entry.
    int32_t GetAbsoluteDepth() const;

    uint16_t GetDirtyBits() const { return m_DirtyBits; }
    // The canvas found last, while it exists.
    Canvas* GetCanvas() const;
    CanvasRendererSlot& GetMainSlot() { return m_MainSlot; }
    CanvasRendererSlot& GetClosingSlot() { return m_ClosingSlot; }
    // Marks every entry bit and joins the canvas's dirty set (the order rebuild does this).
    void MarkAllDirty(uint16_t bits);
    // Runs the pending updates into both entries, unless there is nothing to do or the game
    // object is inactive (the bits then stay).
    void ApplyDirtyBits();
    // The nearest canvas on the game object or above, stored.
    Canvas* FindAndStoreCanvas();

    // Message handlers.
    void OnTransformChanged(int32_t bits);
    void OnCanvasGroupChanged();

private:
    void AddToDirtySet();
    void MarkOrderDirtyUpFrom(Canvas* canvas);
    void CreateStencilMaterials();
    void DestroyStencilMaterials();
    void FreeVertices();
    void UpdateEntry(CanvasElementEntry& entry, bool closing, uint16_t bits);
    Transform* GetTransformOrNull() const;

    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    UIVertex* m_Vertices = nullptr;
    int32_t m_VertexCount = 0;
    // Room in m_Vertices: kept while the count changes a little (text typed a key a frame).
    int32_t m_VertexCapacity = 0;
    int32_t m_Material = 0;
    int32_t m_StencilMaterial = 0;
    int32_t m_UnmaskMaterial = 0;
    int32_t m_Texture = 0;
    uint16_t m_DirtyBits = 0;
    bool m_IsMask = false;
    int32_t m_Canvas = 0;
    CanvasRendererSlot m_MainSlot;
    CanvasRendererSlot m_ClosingSlot;
};

// The nearest canvas on the transform's game object or above it (enabled or not).
Canvas* FindCanvasAbove(Transform* transform);
