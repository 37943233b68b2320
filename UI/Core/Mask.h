#pragma once

#include "ScriptingAPI/Math/Vector2.h"
#include "UI/EventSystems/UIBehaviour.h"

// Clips the graphics below its object to the shape of the graphic beside it, through the
// stencil buffer: it marks that graphic's canvas renderer as a mask, can hide the mask's own
// colour, and passes ray casts only inside its rectangle.
namespace KestoEngine
{
struct Camera;
struct Material;
struct RectTransform;
} // namespace KestoEngine

namespace KestoEngine::UI
{
struct Graphic;

struct Mask : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(Mask, EventSystems::UIBehaviour)

    bool m_ShowMaskGraphic;
    Material* m_RenderMaterial;
    Graphic* m_Graphic;
    RectTransform* m_RectTransform;

    void ctor();

    Graphic* get_graphic();
    RectTransform* get_rectTransform();
    bool get_showMaskGraphic();
    void set_showMaskGraphic(bool value);

    virtual void OnSiblingGraphicEnabledDisabled();
    virtual bool MaskEnabled();
    virtual bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera);
    // A fresh colour-mask copy on every call while active; the previous one is destroyed.
    virtual Material* GetModifiedMaterial(Material* baseMaterial);
    void OnEnable() override;
    void OnDisable() override;

    void NotifyMaskStateChanged();
    void ClearCachedMaterial();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkMaskClasses();
} // namespace KestoEngine::UI
