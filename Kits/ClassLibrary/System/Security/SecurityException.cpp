#include "Kits/ClassLibrary/System/Security/SecurityException.h"

namespace System::Security
{
// clang-format off
LINTRA_CLASS(SecurityException, lintra::kCorlibName, "System.Security", "SecurityException", SystemException, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
// clang-format on

void LinkSecurityException()
{
}
} // namespace System::Security
