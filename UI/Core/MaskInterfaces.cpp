#include "UI/Core/MaskInterfaces.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(IMask, kUIAssembly, "KestoEngine.UI", "IMask", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(MaskEnabled)
LINTRA_END()
LINTRA_CLASS(IMaskable, kUIAssembly, "KestoEngine.UI", "IMaskable", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(ParentMaskStateChanged)
LINTRA_END()
// clang-format on

void LinkMaskInterfaceClasses()
{
}

// Interface methods are metadata only; the bodies exist for the C++ declarations.
bool IMask::MaskEnabled()
{
    return false;
}

void IMaskable::ParentMaskStateChanged()
{
}
} // namespace KestoEngine::UI
