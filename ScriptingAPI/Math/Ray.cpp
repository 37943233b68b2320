#include "ScriptingAPI/Math/Ray.h"

#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Ray, "KestoEngine.dll", "KestoEngine", "Ray", lintra::kClassPublic)
    LINTRA_FIELD(m_Origin, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Direction, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

lintra::String* Ray::ToString() const
{
    return FormatTexts("Origin: {0}, Dir: {1}", {m_Origin.ToString(), m_Direction.ToString()});
}
} // namespace KestoEngine
