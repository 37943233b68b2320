#pragma once

#include "ScriptingAPI/Math/Vector2.h"
#include "UI/EventSystems/UIBehaviour.h"

// Sets the scale factor and the reference pixels per unit of the root canvas on its object
// every frame, so that one UI design fits screens of any resolution or density. The canvas is
// written only when a value changes.
namespace KestoEngine
{
struct Canvas;
}

namespace KestoEngine::UI
{
struct CanvasScaler : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(CanvasScaler, EventSystems::UIBehaviour)

    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2,
    };
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2,
    };
    enum class Unit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4,
    };

    static constexpr float kLogBase = 2.0f;

    ScaleMode m_UiScaleMode;
    float m_ReferencePixelsPerUnit;
    float m_ScaleFactor;
    Vector2 m_ReferenceResolution;
    ScreenMatchMode m_ScreenMatchMode;
    float m_MatchWidthOrHeight;
    Unit m_PhysicalUnit;
    float m_FallbackScreenDPI;
    float m_DefaultSpriteDPI;
    float m_DynamicPixelsPerUnit;
    Canvas* m_Canvas;
    float m_PrevScaleFactor;
    float m_PrevReferencePixelsPerUnit;

    void ctor();

    ScaleMode get_uiScaleMode();
    void set_uiScaleMode(ScaleMode value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    float get_scaleFactor();
    void set_scaleFactor(float value);
    Vector2 get_referenceResolution();
    void set_referenceResolution(Vector2 value);
    ScreenMatchMode get_screenMatchMode();
    void set_screenMatchMode(ScreenMatchMode value);
    float get_matchWidthOrHeight();
    void set_matchWidthOrHeight(float value);
    Unit get_physicalUnit();
    void set_physicalUnit(Unit value);
    float get_fallbackScreenDPI();
    void set_fallbackScreenDPI(float value);
    float get_defaultSpriteDPI();
    void set_defaultSpriteDPI(float value);
    float get_dynamicPixelsPerUnit();
    void set_dynamicPixelsPerUnit(float value);

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();
    // Nothing without a canvas or on a nested one, which shares its root's scale.
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();

    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkCanvasScalerClasses();
} // namespace KestoEngine::UI
