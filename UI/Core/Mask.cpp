#include "UI/Core/Mask.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/MaskInterfaces.h"
#include "UI/Core/Misc.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
namespace
{
constexpr int32_t kAllColourChannels = 15;

lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}
} // namespace

// clang-format off
LINTRA_CLASS(Mask, kUIAssembly, "KestoEngine.UI", "Mask", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(IGraphicEnabledDisabled)
    LINTRA_IMPLEMENTS(IMask)
    LINTRA_IMPLEMENTS(ICanvasRaycastFilter)
    LINTRA_IMPLEMENTS(IMaterialModifier)
    LINTRA_FIELD(m_ShowMaskGraphic, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_ShowGraphic")
    LINTRA_FIELD(m_RenderMaterial, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Graphic, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RectTransform, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_graphic, lintra::kMethodPublic)
    LINTRA_METHOD(get_rectTransform, lintra::kMethodPublic)
    LINTRA_METHOD(get_showMaskGraphic, lintra::kMethodPublic)
    LINTRA_METHOD(set_showMaskGraphic, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSiblingGraphicEnabledDisabled, lintra::kMethodPublic)
    LINTRA_VIRTUAL(MaskEnabled, lintra::kMethodPublic)
    LINTRA_VIRTUAL(IsRaycastLocationValid, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetModifiedMaterial, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_METHOD(NotifyMaskStateChanged, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearCachedMaterial, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkMaskClasses()
{
}

void Mask::ctor()
{
    m_ShowMaskGraphic = true;
    UIBehaviour::ctor();
}

Graphic* Mask::get_graphic()
{
    if (!KestoEngine::Object::op_Implicit(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

RectTransform* Mask::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

bool Mask::get_showMaskGraphic()
{
    return m_ShowMaskGraphic;
}

void Mask::set_showMaskGraphic(bool value)
{
    if (m_ShowMaskGraphic == value)
        return;
    m_ShowMaskGraphic = value;
    if (Graphic* maskGraphic = get_graphic(); KestoEngine::Object::op_Implicit(maskGraphic))
        maskGraphic->SetMaterialDirty();
}

bool Mask::MaskEnabled()
{
    return IsActive() && KestoEngine::Object::op_Implicit(get_graphic());
}

void Mask::OnSiblingGraphicEnabledDisabled()
{
    NotifyMaskStateChanged();
}

void Mask::NotifyMaskStateChanged()
{
    if (Graphic* maskGraphic = get_graphic(); KestoEngine::Object::op_Implicit(maskGraphic))
    {
        maskGraphic->get_canvasRenderer()->set_isMask(IsActive());
        maskGraphic->SetMaterialDirty();
    }
    lintra::List<Component*>* components = ComponentListPool::Get();
    GetComponentsInChildren<Component>(false, components);
    GameObject* own = get_gameObject();
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        if (!KestoEngine::Object::op_Implicit(component) || component->get_gameObject() == own)
            continue;
        if (lintra::IsInst<IMaskable>(component))
            LINTRA_INTERFACE_CALL(IMaskable, ParentMaskStateChanged, component);
    }
    ComponentListPool::Release(components);
}

void Mask::ClearCachedMaterial()
{
    if (KestoEngine::Object::op_Implicit(m_RenderMaterial))
        Misc::DestroyImmediate(m_RenderMaterial);
    m_RenderMaterial = nullptr;
}

void Mask::OnEnable()
{
    UIBehaviour::OnEnable();
    NotifyMaskStateChanged();
}

void Mask::OnDisable()
{
    UIBehaviour::OnDisable();
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

bool Mask::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
{
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
}

Material* Mask::GetModifiedMaterial(Material* baseMaterial)
{
    ClearCachedMaterial();
    if (!IsActive())
        return baseMaterial;
    auto* copy = lintra::New<Material>(&lintra::ClassStorage<Material>());
    copy->ctor(baseMaterial);
    copy->set_name(System::StringMembers::Concat(lintra::NewStringUTF8("Mask  ("), baseMaterial->get_name(),
                                                 lintra::NewStringUTF8(")")));
    copy->set_hideFlags(HideFlags::HideAndDontSave);
    m_RenderMaterial = copy;
    if (copy->HasProperty(lintra::NewStringUTF8("_ColorMask")))
        copy->SetInt(lintra::NewStringUTF8("_ColorMask"), m_ShowMaskGraphic ? kAllColourChannels : 0);
    else
        Debug::LogWarning(System::StringMembers::Concat(lintra::NewStringUTF8("Material "), baseMaterial->ToString(),
                                                        lintra::NewStringUTF8(" doesn't have color mask")),
                          baseMaterial);
    return m_RenderMaterial;
}
} // namespace KestoEngine::UI
