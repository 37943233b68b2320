#include "UI/Core/CanvasUpdate.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
static const lintra::ClassDefinition& s_CanvasUpdate = lintra::DefineValueType<CanvasUpdate>(
    kUIAssembly, "KestoEngine.UI", "CanvasUpdate", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_CanvasUpdateNames = System::EnumMembers::DefineNames<CanvasUpdate>(
    {{"Prelayout", CanvasUpdate::Prelayout},
     {"Layout", CanvasUpdate::Layout},
     {"PostLayout", CanvasUpdate::PostLayout},
     {"PreRender", CanvasUpdate::PreRender},
     {"LatePreRender", CanvasUpdate::LatePreRender},
     {"MaxUpdateValue", CanvasUpdate::MaxUpdateValue}});

// clang-format off
LINTRA_CLASS(ICanvasElement, kUIAssembly, "KestoEngine.UI", "ICanvasElement", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(Rebuild)
    LINTRA_INTERFACE_METHOD(get_transform)
    LINTRA_INTERFACE_METHOD(IsDestroyed)
LINTRA_END()
// clang-format on

void LinkCanvasUpdateClasses()
{
    (void)s_CanvasUpdate;
    (void)s_CanvasUpdateNames;
}

// Interface methods are metadata only; the bodies exist for the C++ declarations.
void ICanvasElement::Rebuild(CanvasUpdate)
{
}

Transform* ICanvasElement::get_transform()
{
    return nullptr;
}

bool ICanvasElement::IsDestroyed()
{
    return true;
}
} // namespace KestoEngine::UI
