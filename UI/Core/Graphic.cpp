#include "UI/Core/Graphic.h"

#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Color32.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/Layout/LayoutRebuilder.h"

namespace KestoEngine::UI
{
Material* Graphic::s_DefaultUI = nullptr;
Texture2D* Graphic::s_WhiteTexture = nullptr;
Graphic::VertexListPool* Graphic::s_VboPool = nullptr;

namespace
{
lintra::Object* RequireRendererAndRect()
{
    return RequireComponent::New(TypeObjectOf<CanvasRenderer>(), TypeObjectOf<RectTransform>());
}

using CrossFadeFive = void (Graphic::*)(Color, float, bool, bool, bool);
using CrossFadeFour = void (Graphic::*)(Color, float, bool, bool);

template <class D>
D* Combined(D* current, D* added)
{
    return lintra::Cast<D>(System::Delegate::Combine(current, added));
}

template <class D>
D* Removed(D* current, D* removed)
{
    return lintra::Cast<D>(System::Delegate::Remove(current, removed));
}
} // namespace

// clang-format off
LINTRA_CLASS(Graphic, kUIAssembly, "KestoEngine.UI", "Graphic", EventSystems::UIBehaviour,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRendererAndRect)
    LINTRA_ATTR(DisallowMultipleComponent)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_STATIC_FIELD(s_DefaultUI, lintra::kFieldFamily)
    LINTRA_STATIC_FIELD(s_WhiteTexture, lintra::kFieldFamily)
    LINTRA_STATIC_FIELD(s_VboPool, lintra::kFieldFamily)
    LINTRA_FIELD(m_Material, lintra::kFieldFamily) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Mat")
    LINTRA_FIELD(m_Color, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_RectTransform, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CanvasRender, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Canvas, lintra::kFieldPrivate)
    LINTRA_FIELD(m_VertsDirty, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MaterialDirty, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OnDirtyLayoutCallback, lintra::kFieldFamily)
    LINTRA_FIELD(m_OnDirtyVertsCallback, lintra::kFieldFamily)
    LINTRA_FIELD(m_OnDirtyMaterialCallback, lintra::kFieldFamily)
    LINTRA_FIELD(m_ColorTweenRunner, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_defaultGraphicMaterial, lintra::kMethodPublic)
    LINTRA_METHOD(get_color, lintra::kMethodPublic)
    LINTRA_METHOD(set_color, lintra::kMethodPublic)
    LINTRA_METHOD(get_rectTransform, lintra::kMethodPublic)
    LINTRA_METHOD(get_canvas, lintra::kMethodPublic)
    LINTRA_METHOD(get_canvasRenderer, lintra::kMethodPublic)
    LINTRA_METHOD(get_depth, lintra::kMethodPublic)
    LINTRA_METHOD(GetPixelAdjustedRect, lintra::kMethodPublic)
    LINTRA_METHOD(PixelAdjustPoint, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnBeforeTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDidApplyAnimationProperties, lintra::kMethodFamily)
    LINTRA_VIRTUAL(SetAllDirty, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutDirty, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetVerticesDirty, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetMaterialDirty, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_defaultMaterial, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_material, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_material, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_materialForRendering, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_mainTexture, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
    LINTRA_VIRTUAL(UpdateGeometry, lintra::kMethodFamily)
    LINTRA_VIRTUAL(UpdateMaterial, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnFillVBO, lintra::kMethodFamily)
    LINTRA_VIRTUAL(SetNativeSize, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Raycast, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFadeColor, CrossFadeFour, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFadeColor, CrossFadeFive, lintra::kMethodPrivate)
    LINTRA_METHOD(CrossFadeAlpha, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterDirtyLayoutCallback, lintra::kMethodPublic)
    LINTRA_METHOD(UnregisterDirtyLayoutCallback, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterDirtyVerticesCallback, lintra::kMethodPublic)
    LINTRA_METHOD(UnregisterDirtyVerticesCallback, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterDirtyMaterialCallback, lintra::kMethodPublic)
    LINTRA_METHOD(UnregisterDirtyMaterialCallback, lintra::kMethodPublic)
    LINTRA_METHOD(CacheCanvas, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGraphicClasses()
{
}

void Graphic::ctor()
{
    m_Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    UIBehaviour::ctor();
    if (m_ColorTweenRunner == nullptr)
        m_ColorTweenRunner = ColorTweenRunner::New();
    m_ColorTweenRunner->Init(this);
}

Material* Graphic::get_defaultGraphicMaterial()
{
    if (!Object::op_Implicit(s_DefaultUI))
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

Graphic::VertexListPool* Graphic::GetVboPool()
{
    if (s_VboPool == nullptr)
    {
        auto* onGet = System::DelegateFromLambda<VertexListPool::Action>([](VertexList* list) {
            if (list->get_Capacity() < kPooledVertexCapacity)
                list->set_Capacity(kPooledVertexCapacity);
        });
        auto* onRelease = System::DelegateFromLambda<VertexListPool::Action>([](VertexList* list) { list->Clear(); });
        s_VboPool = VertexListPool::New(onGet, onRelease);
    }
    return s_VboPool;
}

Color Graphic::get_color()
{
    return m_Color;
}

void Graphic::set_color(Color value)
{
    if (SetPropertyUtility::SetColor(m_Color, value))
        SetVerticesDirty();
}

RectTransform* Graphic::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

Canvas* Graphic::get_canvas()
{
    if (!Object::op_Implicit(m_Canvas))
        CacheCanvas();
    return m_Canvas;
}

CanvasRenderer* Graphic::get_canvasRenderer()
{
    if (!Object::op_Implicit(m_CanvasRender))
        m_CanvasRender = GetComponent<CanvasRenderer>();
    return m_CanvasRender;
}

int32_t Graphic::get_depth()
{
    return get_canvasRenderer()->get_absoluteDepth();
}

Rect Graphic::GetPixelAdjustedRect()
{
    Canvas* canvas = get_canvas();
    if (canvas == nullptr || !canvas->get_pixelPerfect())
        return get_rectTransform()->get_rect();
    return RectTransformUtility::PixelAdjustRect(get_rectTransform(), canvas);
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point)
{
    Canvas* canvas = get_canvas();
    if (canvas == nullptr || !canvas->get_pixelPerfect())
        return point;
    return RectTransformUtility::PixelAdjustPoint(point, get_transform(), canvas);
}

void Graphic::OnEnable()
{
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    if (!Object::op_Implicit(s_WhiteTexture))
        s_WhiteTexture = Texture2D::get_whiteTexture();
    SetAllDirty();
    SendGraphicEnabledDisabled();
}

void Graphic::OnDisable()
{
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (CanvasRenderer* renderer = get_canvasRenderer(); Object::op_Implicit(renderer))
        renderer->Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    SendGraphicEnabledDisabled();
}

void Graphic::OnRectTransformDimensionsChange()
{
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    SetVerticesDirty();
    if (!CanvasUpdateRegistry::IsRebuildingLayout())
        SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged()
{
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
}

void Graphic::OnTransformParentChanged()
{
    if (!IsActive())
        return;
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    SetAllDirty();
}

void Graphic::OnDidApplyAnimationProperties()
{
    SetAllDirty();
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    if (m_OnDirtyLayoutCallback != nullptr)
        m_OnDirtyLayoutCallback->Invoke();
}

void Graphic::SetVerticesDirty()
{
    if (!IsActive())
        return;
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyVertsCallback != nullptr)
        m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyMaterialCallback != nullptr)
        m_OnDirtyMaterialCallback->Invoke();
}

Material* Graphic::get_defaultMaterial()
{
    return get_defaultGraphicMaterial();
}

Material* Graphic::get_material()
{
    return m_Material != nullptr ? m_Material : get_defaultMaterial();
}

void Graphic::set_material(Material* value)
{
    if (m_Material == value)
        return;
    m_Material = value;
    SetMaterialDirty();
}

Material* Graphic::get_materialForRendering()
{
    lintra::List<Component*>* components = ComponentListPool::Get();
    GetComponents(TypeObjectOf<IMaterialModifier>(), components);
    Material* current = get_material();
    for (int32_t i = 0; i < components->get_Count(); ++i)
        current = LINTRA_INTERFACE_CALL(IMaterialModifier, GetModifiedMaterial, components->get_Item(i), current);
    ComponentListPool::Release(components);
    return current;
}

Texture* Graphic::get_mainTexture()
{
    return s_WhiteTexture;
}

void Graphic::Rebuild(CanvasUpdate update)
{
    if (update != CanvasUpdate::PreRender)
        return;
    if (m_VertsDirty)
    {
        UpdateGeometry();
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometry()
{
    VertexListPool* pool = GetVboPool();
    VertexList* vbo = pool->Get();
    if (RectTransform* rectTransform = get_rectTransform(); rectTransform != nullptr)
    {
        const Rect rect = rectTransform->get_rect();
        if (rect.get_width() >= 0.0f && rect.get_height() >= 0.0f)
            OnFillVBO(vbo);
    }
    lintra::List<Component*>* components = ComponentListPool::Get();
    GetComponents(TypeObjectOf<IVertexModifier>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
        LINTRA_INTERFACE_CALL(IVertexModifier, ModifyVertices, components->get_Item(i), vbo);
    ComponentListPool::Release(components);
    get_canvasRenderer()->SetVertices(vbo);
    pool->Release(vbo);
}

void Graphic::UpdateMaterial()
{
    if (IsActive())
        get_canvasRenderer()->SetMaterial(get_materialForRendering(), get_mainTexture());
}

void Graphic::OnFillVBO(VertexList* vbo)
{
    const Rect r = GetPixelAdjustedRect();
    const float left = r.get_x(), bottom = r.get_y(), right = r.get_x() + r.get_width(), top = r.get_y() + r.get_height();
    UIVertex vert = UIVertex::GetSimpleVert();
    vert.color = Color32(m_Color);
    const struct
    {
        float x, y, u, v;
    } corners[4] = {{left, bottom, 0.0f, 0.0f}, {left, top, 0.0f, 1.0f}, {right, top, 1.0f, 1.0f}, {right, bottom, 1.0f, 0.0f}};
    for (const auto& corner : corners)
    {
        vert.position = Vector3(corner.x, corner.y, 0.0f);
        vert.uv0 = Vector2(corner.u, corner.v);
        vbo->Add(vert);
    }
}

void Graphic::SetNativeSize()
{
}

bool Graphic::Raycast(Vector2 sp, Camera* eventCamera)
{
    lintra::List<Component*>* components = ComponentListPool::Get();
    bool ignoreParentGroups = false;
    bool valid = true;
    for (Transform* t = get_transform(); t != nullptr && valid; t = t->get_parent())
    {
        t->GetComponents(TypeObjectOf<Component>(), components);
        for (int32_t i = 0; i < components->get_Count() && valid; ++i)
        {
            Component* component = components->get_Item(i);
            if (!lintra::IsInst<ICanvasRaycastFilter>(component))
                continue;
            if (auto* group = lintra::As<CanvasGroup>(component))
            {
                // Groups above one that ignores its parents no longer count; that one still does.
                if (ignoreParentGroups)
                    continue;
                ignoreParentGroups = group->get_ignoreParentGroups();
            }
            valid = LINTRA_INTERFACE_CALL(ICanvasRaycastFilter, IsRaycastLocationValid, component, sp, eventCamera);
        }
    }
    ComponentListPool::Release(components);
    return valid;
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    CanvasRenderer* renderer = get_canvasRenderer();
    if (!Object::op_Implicit(renderer) || (!useRGB && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b && current.a == targetColor.a)
        return;
    using Mode = CoroutineTween::ColorTween::ColorTweenMode;
    CoroutineTween::ColorTween tween;
    tween.set_duration(duration);
    tween.set_startColor(current);
    tween.set_targetColor(targetColor);
    tween.set_tweenMode(useRGB && useAlpha ? Mode::All : (useRGB ? Mode::RGB : Mode::Alpha));
    tween.set_ignoreTimeScale(ignoreTimeScale);
    tween.AddOnChangedCallback(Events::KestoAction<Color>::New<&CanvasRenderer::SetColor>(renderer));
    m_ColorTweenRunner->StartTween(tween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    CrossFadeColor(Color(0.0f, 0.0f, 0.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::RegisterDirtyLayoutCallback(Events::KestoAction<>* action)
{
    m_OnDirtyLayoutCallback = Combined(m_OnDirtyLayoutCallback, action);
}

void Graphic::UnregisterDirtyLayoutCallback(Events::KestoAction<>* action)
{
    m_OnDirtyLayoutCallback = Removed(m_OnDirtyLayoutCallback, action);
}

void Graphic::RegisterDirtyVerticesCallback(Events::KestoAction<>* action)
{
    m_OnDirtyVertsCallback = Combined(m_OnDirtyVertsCallback, action);
}

void Graphic::UnregisterDirtyVerticesCallback(Events::KestoAction<>* action)
{
    m_OnDirtyVertsCallback = Removed(m_OnDirtyVertsCallback, action);
}

void Graphic::RegisterDirtyMaterialCallback(Events::KestoAction<>* action)
{
    m_OnDirtyMaterialCallback = Combined(m_OnDirtyMaterialCallback, action);
}

void Graphic::UnregisterDirtyMaterialCallback(Events::KestoAction<>* action)
{
    m_OnDirtyMaterialCallback = Removed(m_OnDirtyMaterialCallback, action);
}

void Graphic::CacheCanvas()
{
    lintra::List<Canvas*>* list = CanvasListPool::Get();
    GetComponentsInParent<Canvas>(false, list);
    if (list->get_Count() > 0)
        m_Canvas = list->get_Item(0);
    CanvasListPool::Release(list);
}

void Graphic::SendGraphicEnabledDisabled()
{
    lintra::List<Component*>* components = ComponentListPool::Get();
    GetComponents(TypeObjectOf<IGraphicEnabledDisabled>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
        LINTRA_INTERFACE_CALL(IGraphicEnabledDisabled, OnSiblingGraphicEnabledDisabled, components->get_Item(i));
    ComponentListPool::Release(components);
}
} // namespace KestoEngine::UI
