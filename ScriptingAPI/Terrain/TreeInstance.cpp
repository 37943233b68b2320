#include "ScriptingAPI/Terrain/TreeInstance.h"


namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(TreeInstance, "KestoEngine.dll", "KestoEngine", "TreeInstance", lintra::kClassPublic)
    LINTRA_FIELD(m_Position, lintra::kFieldPrivate)
    LINTRA_FIELD(m_WidthScale, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HeightScale, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Color, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LightmapColor, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Index, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TemporaryDistance, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkTreeInstanceClasses()
{
}
} // namespace KestoEngine
