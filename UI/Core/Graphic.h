#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Events/KestoAction.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/TextRecords.h"
#include "UI/Collections/ObjectPool.h"
#include "UI/CoroutineTween/ColorTween.h"
#include "UI/CoroutineTween/TweenRunner.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/EventSystems/UIBehaviour.h"

// The base of everything that draws on a canvas: a colour and a material, its rectangle turned
// into vertices for the canvas renderer beside it, rebuilt once per frame when marked dirty;
// ray-cast questions through the filters above it, and colour fades on its renderer.
namespace KestoEngine
{
struct Camera;
struct Canvas;
struct CanvasRenderer;
struct Material;
struct RectTransform;
struct Texture;
struct Texture2D;
} // namespace KestoEngine

namespace KestoEngine::UI
{
struct Graphic : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(Graphic, EventSystems::UIBehaviour)
    using VertexList = lintra::List<UIVertex>;
    using VertexListPool = ObjectPool<VertexList*>;
    using ColorTweenRunner = CoroutineTween::TweenRunner<CoroutineTween::ColorTween>;

    // Lists handed out by the pool hold at least this many vertices, so that common elements
    // fill them without growing.
    static constexpr int32_t kPooledVertexCapacity = 300;

    static Material* s_DefaultUI;
    static Texture2D* s_WhiteTexture;
    static VertexListPool* s_VboPool;

    Material* m_Material;
    Color m_Color;
    RectTransform* m_RectTransform;
    CanvasRenderer* m_CanvasRender;
    Canvas* m_Canvas;
    bool m_VertsDirty;
    bool m_MaterialDirty;
    Events::KestoAction<>* m_OnDirtyLayoutCallback;
    Events::KestoAction<>* m_OnDirtyVertsCallback;
    Events::KestoAction<>* m_OnDirtyMaterialCallback;
    ColorTweenRunner* m_ColorTweenRunner;

    void ctor();

    static Material* get_defaultGraphicMaterial();
    static VertexListPool* GetVboPool();

    Color get_color();
    void set_color(Color value);
    RectTransform* get_rectTransform();
    Canvas* get_canvas();
    CanvasRenderer* get_canvasRenderer();
    int32_t get_depth();
    Rect GetPixelAdjustedRect();
    Vector2 PixelAdjustPoint(Vector2 point);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;

    // The marks do nothing while the graphic is not active.
    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual Material* get_defaultMaterial();
    virtual Material* get_material();
    virtual void set_material(Material* value);
    // The material after every IMaterialModifier beside the graphic, in component order.
    virtual Material* get_materialForRendering();
    virtual Texture* get_mainTexture();
    // Acts in PreRender only: the geometry, then the material, each when marked.
    virtual void Rebuild(CanvasUpdate update);
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    // The base quad over the pixel-adjusted rectangle: bottom-left, top-left, top-right,
    // bottom-right, in the graphic's colour.
    virtual void OnFillVBO(VertexList* vbo);
    virtual void SetNativeSize();
    // False as soon as a raycast filter on the graphic's object or above refuses the point;
    // groups above one that ignores its parents are not asked.
    virtual bool Raycast(Vector2 sp, Camera* eventCamera);

    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    // Only the renderer's alpha moves; m_Color stays.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void RegisterDirtyLayoutCallback(Events::KestoAction<>* action);
    void UnregisterDirtyLayoutCallback(Events::KestoAction<>* action);
    void RegisterDirtyVerticesCallback(Events::KestoAction<>* action);
    void UnregisterDirtyVerticesCallback(Events::KestoAction<>* action);
    void RegisterDirtyMaterialCallback(Events::KestoAction<>* action);
    void UnregisterDirtyMaterialCallback(Events::KestoAction<>* action);

    void CacheCanvas();
    void SendGraphicEnabledDisabled();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkGraphicClasses();
} // namespace KestoEngine::UI
