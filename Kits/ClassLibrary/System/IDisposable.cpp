#include "Kits/ClassLibrary/System/IDisposable.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace System
{
// clang-format off
LINTRA_CLASS(IDisposable, lintra::kCorlibName, "System", "IDisposable", Object, lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(Dispose)
LINTRA_END()
// clang-format on

void LinkDisposableInterface()
{
}
} // namespace System
