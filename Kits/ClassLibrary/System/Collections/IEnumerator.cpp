#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace System::Collections
{
// clang-format off
LINTRA_CLASS(IEnumerator, lintra::kCorlibName, "System.Collections", "IEnumerator", Object, lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(MoveNext)
    LINTRA_INTERFACE_METHOD(get_Current)
    LINTRA_INTERFACE_METHOD(Reset)
LINTRA_END()
LINTRA_CLASS(IEnumerable, lintra::kCorlibName, "System.Collections", "IEnumerable", Object, lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(GetEnumerator)
LINTRA_END()
// clang-format on

void LinkEnumeratorInterfaces()
{
}
} // namespace System::Collections
