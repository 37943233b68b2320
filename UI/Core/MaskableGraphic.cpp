#include "UI/Core/MaskableGraphic.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Core/MaskInterfaces.h"
#include "UI/Core/StencilMaterial.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(MaskableGraphic, kUIAssembly, "KestoEngine.UI", "MaskableGraphic", Graphic,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_IMPLEMENTS(IMaskable)
    LINTRA_FIELD(m_Maskable, lintra::kFieldFamily)
    LINTRA_FIELD(m_MaskMaterial, lintra::kFieldPrivate)
    LINTRA_FIELD(m_IncludeForMasking, lintra::kFieldPrivate)
    LINTRA_FIELD(m_StencilValue, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ShouldRecalculate, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_maskable, lintra::kMethodPublic)
    LINTRA_METHOD(set_maskable, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(SetMaterialDirty, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_material, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_material, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ParentMaskStateChanged, lintra::kMethodPublic)
    LINTRA_METHOD(ClearMaskMaterial, lintra::kMethodPrivate)
    LINTRA_METHOD(UpdateInternalState, lintra::kMethodPrivate)
    LINTRA_METHOD(GetStencilForGraphic, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkMaskableGraphicClasses()
{
}

void MaskableGraphic::ctor()
{
    m_Maskable = true;
    m_ShouldRecalculate = true;
    Graphic::ctor();
}

bool MaskableGraphic::get_maskable()
{
    return m_Maskable;
}

void MaskableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    SetMaterialDirty();
}

void MaskableGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable()
{
    Graphic::OnDisable();
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::ParentMaskStateChanged()
{
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::SetMaterialDirty()
{
    Graphic::SetMaterialDirty();
    ClearMaskMaterial();
}

void MaskableGraphic::ClearMaskMaterial()
{
    StencilMaterial::Remove(m_MaskMaterial);
    m_MaskMaterial = nullptr;
}

Material* MaskableGraphic::get_material()
{
    UpdateInternalState();
    if (m_IncludeForMasking)
    {
        if (!KestoEngine::Object::op_Implicit(m_MaskMaterial))
            m_MaskMaterial = StencilMaterial::Add(Graphic::get_material(), (1 << m_StencilValue) - 1);
        if (m_MaskMaterial != nullptr)
            return m_MaskMaterial;
    }
    return Graphic::get_material();
}

void MaskableGraphic::set_material(Material* value)
{
    Graphic::set_material(value);
}

int32_t MaskableGraphic::GetStencilForGraphic()
{
    int32_t depth = 0;
    lintra::List<Component*>* components = ComponentListPool::Get();
    for (Transform* ancestor = get_transform()->get_parent(); ancestor != nullptr; ancestor = ancestor->get_parent())
    {
        ancestor->GetComponents(TypeObjectOf<IMask>(), components);
        for (int32_t i = 0; i < components->get_Count(); ++i)
        {
            Component* mask = components->get_Item(i);
            if (mask != nullptr && LINTRA_INTERFACE_CALL(IMask, MaskEnabled, mask))
            {
                depth = depth + 1 < kMaxStencilDepth ? depth + 1 : kMaxStencilDepth;
                break;
            }
        }
    }
    ComponentListPool::Release(components);
    return depth;
}

void MaskableGraphic::UpdateInternalState()
{
    if (!m_ShouldRecalculate)
        return;
    m_StencilValue = GetStencilForGraphic();
    m_IncludeForMasking = false;
    lintra::List<Component*>* components = ComponentListPool::Get();
    for (Transform* ancestor = get_transform()->get_parent(); ancestor != nullptr && m_Maskable;
         ancestor = ancestor->get_parent())
    {
        ancestor->GetComponents(TypeObjectOf<IMask>(), components);
        if (components->get_Count() > 0)
        {
            m_IncludeForMasking = true;
            break;
        }
    }
    m_ShouldRecalculate = false;
    ComponentListPool::Release(components);
}
} // namespace KestoEngine::UI
