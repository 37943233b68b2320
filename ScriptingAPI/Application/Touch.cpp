#include "ScriptingAPI/Application/Touch.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_TouchPhase = lintra::DefineValueType<TouchPhase>(
    "KestoEngine.dll", "KestoEngine", "TouchPhase", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_STRUCT(Touch, "KestoEngine.dll", "KestoEngine", "Touch", lintra::kClassPublic)
    LINTRA_FIELD(m_FingerId, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Position, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RawPosition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PositionDelta, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TimeDelta, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TapCount, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Phase, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
LINTRA_STRUCT(Resolution, "KestoEngine.dll", "KestoEngine", "Resolution", lintra::kClassPublic)
    LINTRA_FIELD(m_Width, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Height, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RefreshRate, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkTouchClasses()
{
}
} // namespace KestoEngine
