#include "UI/Core/GraphicModifiers.h"

#include "ScriptingAPI/Graphics/Material.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(IMaterialModifier, kUIAssembly, "KestoEngine.UI", "IMaterialModifier", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(GetModifiedMaterial)
LINTRA_END()
LINTRA_CLASS(IVertexModifier, kUIAssembly, "KestoEngine.UI", "IVertexModifier", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(ModifyVertices)
LINTRA_END()
LINTRA_CLASS(IGraphicEnabledDisabled, kUIAssembly, "KestoEngine.UI", "IGraphicEnabledDisabled", lintra::Object,
             lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnSiblingGraphicEnabledDisabled)
LINTRA_END()
// clang-format on

void LinkGraphicModifierClasses()
{
}

// Interface methods are metadata only; the bodies exist for the C++ declarations.
Material* IMaterialModifier::GetModifiedMaterial(Material* baseMaterial)
{
    return baseMaterial;
}

void IVertexModifier::ModifyVertices(lintra::List<UIVertex>*)
{
}

void IGraphicEnabledDisabled::OnSiblingGraphicEnabledDisabled()
{
}
} // namespace KestoEngine::UI
