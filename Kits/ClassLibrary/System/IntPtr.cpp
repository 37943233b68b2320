#include "Kits/ClassLibrary/System/IntPtr.h"

namespace System
{
// clang-format off
LINTRA_STRUCT(IntPtr, lintra::kCorlibName, "System", "IntPtr", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_value, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkIntPtr()
{
}
} // namespace System
