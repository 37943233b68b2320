#include "ScriptingAPI/Text/TextRecords.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(UIVertex, "KestoEngine.dll", "KestoEngine", "UIVertex", lintra::kClassPublic)
    LINTRA_FIELD(position, lintra::kFieldPublic)
    LINTRA_FIELD(normal, lintra::kFieldPublic)
    LINTRA_FIELD(color, lintra::kFieldPublic)
    LINTRA_FIELD(uv0, lintra::kFieldPublic)
    LINTRA_FIELD(uv1, lintra::kFieldPublic)
    LINTRA_FIELD(tangent, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(UICharInfo, "KestoEngine.dll", "KestoEngine", "UICharInfo", lintra::kClassPublic)
    LINTRA_FIELD(cursorPos, lintra::kFieldPublic)
    LINTRA_FIELD(charWidth, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(UILineInfo, "KestoEngine.dll", "KestoEngine", "UILineInfo", lintra::kClassPublic)
    LINTRA_FIELD(startCharIdx, lintra::kFieldPublic)
    LINTRA_FIELD(height, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(CharacterInfo, "KestoEngine.dll", "KestoEngine", "CharacterInfo", lintra::kClassPublic)
    LINTRA_FIELD(index, lintra::kFieldPublic)
    LINTRA_FIELD(uv, lintra::kFieldPublic)
    LINTRA_FIELD(vert, lintra::kFieldPublic)
    LINTRA_FIELD(width, lintra::kFieldPublic)
    LINTRA_FIELD(size, lintra::kFieldPublic)
    LINTRA_FIELD(style, lintra::kFieldPublic)
    LINTRA_FIELD(flipped, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkTextRecordClasses()
{
}
} // namespace KestoEngine
