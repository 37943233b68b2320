#pragma once

#include "UI/Core/Graphic.h"

// A graphic that masks above it can clip: it counts the enabled masks on its ancestors and
// draws with the stencil-testing copy of its material for that depth.
namespace KestoEngine::UI
{
struct MaskableGraphic : Graphic
{
    LINTRA_OBJECT(MaskableGraphic, Graphic)

    // Deepest nesting that gets its own reference value (2^8 - 1 = 255).
    static constexpr int32_t kMaxStencilDepth = 8;

    bool m_Maskable;
    Material* m_MaskMaterial;
    bool m_IncludeForMasking;
    int32_t m_StencilValue;
    bool m_ShouldRecalculate;

    void ctor();

    bool get_maskable();
    // Takes effect at the next recalculation (enable, re-parenting or a mask's notice).
    void set_maskable(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void SetMaterialDirty() override;
    // The stencil copy while masks above include this graphic, else the base material.
    Material* get_material() override;
    void set_material(Material* value) override;
    virtual void ParentMaskStateChanged();

    void ClearMaskMaterial();
    void UpdateInternalState();
    // The enabled masks on the strict ancestors, one per ancestor, at most kMaxStencilDepth.
    int32_t GetStencilForGraphic();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkMaskableGraphicClasses();
} // namespace KestoEngine::UI
