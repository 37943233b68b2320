#include "UI/Core/VertexModifiers/BaseVertexEffect.h"

#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(BaseVertexEffect, kUIAssembly, "KestoEngine.UI", "BaseVertexEffect", EventSystems::UIBehaviour,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(IVertexModifier)
    LINTRA_FIELD(m_Graphic, lintra::kFieldPrivate)
    LINTRA_METHOD(get_graphic, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(ModifyVertices, lintra::kMethodPublic | lintra::kMethodAbstract)
LINTRA_END()
// clang-format on

void LinkBaseVertexEffectClasses()
{
}

Graphic* BaseVertexEffect::get_graphic()
{
    if (!KestoEngine::Object::op_Implicit(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseVertexEffect::MarkGraphicVerticesDirty()
{
    if (Graphic* graphic = get_graphic(); KestoEngine::Object::op_Implicit(graphic))
        graphic->SetVerticesDirty();
}

void BaseVertexEffect::ModifyVertices(lintra::List<UIVertex>*)
{
}

void BaseVertexEffect::OnEnable()
{
    UIBehaviour::OnEnable();
    MarkGraphicVerticesDirty();
}

void BaseVertexEffect::OnDisable()
{
    MarkGraphicVerticesDirty();
    UIBehaviour::OnDisable();
}
} // namespace KestoEngine::UI
