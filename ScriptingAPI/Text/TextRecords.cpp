#include "ScriptingAPI/Text/TextRecords.h"

#include "Kits/Lintra/LintraClassInit.h"

namespace KestoEngine
{
Color32 UIVertex::s_DefaultColor;
Vector4 UIVertex::s_DefaultTangent;
UIVertex UIVertex::simpleVert;

// clang-format off
LINTRA_STRUCT(UIVertex, "KestoEngine.dll", "KestoEngine", "UIVertex", lintra::kClassPublic)
    LINTRA_FIELD(position, lintra::kFieldPublic)
    LINTRA_FIELD(normal, lintra::kFieldPublic)
    LINTRA_FIELD(color, lintra::kFieldPublic)
    LINTRA_FIELD(uv0, lintra::kFieldPublic)
    LINTRA_FIELD(uv1, lintra::kFieldPublic)
    LINTRA_FIELD(tangent, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(s_DefaultColor, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_DefaultTangent, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(simpleVert, lintra::kFieldPublic)
    LINTRA_CCTOR(StaticConstructor)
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

namespace KestoEngine
{
void UIVertex::StaticConstructor()
{
    s_DefaultColor = Color32{255, 255, 255, 255};
    s_DefaultTangent = Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    UIVertex vertex{};
    vertex.position = Vector3{0.0f, 0.0f, 0.0f};
    vertex.normal = Vector3{0.0f, 0.0f, -1.0f};
    vertex.color = s_DefaultColor;
    vertex.uv0 = Vector2{0.0f, 0.0f};
    vertex.uv1 = Vector2{0.0f, 0.0f};
    vertex.tangent = s_DefaultTangent;
    simpleVert = vertex;
}

UIVertex UIVertex::GetSimpleVert()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<UIVertex>());
    return simpleVert;
}
} // namespace KestoEngine
