#include "Game/Sample/SampleTextMaker.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(TextMaker, "Assembly-CSharp.dll", "Sample", "TextMaker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(m_Font, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Generator, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Mesh, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Rebuilds, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

namespace
{
using Callback = KestoEngine::Font::FontTextureRebuildCallback;

template <class T>
lintra::ArrayOf<T>* NewArray(int32_t length)
{
    return lintra::NewArrayOf<T>(lintra::ClassOf<T>(), length);
}
} // namespace

void TextMaker::Start()
{
    LINTRA_FRAME_AT(&TextMaker::Start, "TextMaker.cs", 14);
    m_Font = lintra::As<KestoEngine::Font>(KestoEngine::Resources::GetBuiltinResource(
        KestoEngine::TypeObjectOf<KestoEngine::Font>(), lintra::NewStringUTF8("Arial.ttf")));
    if (!KestoEngine::Object::op_Implicit(m_Font))
    {
        KestoEngine::Debug::LogWarning(SampleLine(this, "No built-in font: no text"));
        return;
    }
    m_Generator = KestoEngine::TextGenerator::New();
    m_Mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
    m_Mesh->ctor();
    // Other users of the font keep their callbacks.
    m_Font->set_textureRebuildCallback(static_cast<Callback*>(System::Delegate::Combine(
        m_Font->get_textureRebuildCallback(), System::NewDelegate<Callback, &TextMaker::OnFontTextureRebuilt>(this))));
    const int32_t glyphs = Build();

    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8("Scripted Text"));
    holder->get_transform()->set_position(KestoEngine::Vector3(0.0f, -0.6f, -6.0f));
    holder->AddComponent<KestoEngine::MeshFilter>()->set_mesh(m_Mesh);
    holder->AddComponent(lintra::NewStringUTF8("MeshRenderer"));
    holder->get_renderer()->set_material(m_Font->get_material());

    using System::StringMembers::Format;
    KestoEngine::Debug::Log(SampleLine(this, Format(lintra::NewStringUTF8("Laid out \"{0}\": {1} glyphs on {2} line(s)"),
                                                    lintra::NewStringUTF8(kSampleTextMakerLine),
                                                    lintra::BoxValue(glyphs),
                                                    lintra::BoxValue(m_Generator->get_lineCount()))));
}

void TextMaker::OnFontTextureRebuilt()
{
    ++m_Rebuilds;
    if (m_Generator == nullptr)
        return;
    // Equal input would be answered from the last layout, whose texture coordinates are stale.
    m_Generator->Invalidate();
    Build();
}

int32_t TextMaker::Build()
{
    lintra::String* line = lintra::NewStringUTF8(kSampleTextMakerLine);
    m_Font->RequestCharactersInTexture(line, kSampleTextMakerFontSize);
    KestoEngine::TextGenerationSettings settings;
    settings.font = m_Font;
    settings.color = KestoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    settings.fontSize = kSampleTextMakerFontSize;
    settings.lineSpacing = 1.0f;
    settings.textAnchor = KestoEngine::TextAnchor::MiddleCenter;
    settings.horizontalOverflow = KestoEngine::HorizontalWrapMode::Overflow;
    settings.verticalOverflow = KestoEngine::VerticalWrapMode::Overflow;
    settings.generationExtents = KestoEngine::Vector2(400.0f, 60.0f);
    settings.pivot = KestoEngine::Vector2(0.5f, 0.5f);
    m_Generator->Populate(line, settings);

    lintra::List<KestoEngine::UIVertex>* verts = m_Generator->get_verts();
    const int32_t count = verts->get_Count();
    auto* positions = NewArray<KestoEngine::Vector3>(count);
    auto* uvs = NewArray<KestoEngine::Vector2>(count);
    auto* colors = NewArray<KestoEngine::Color32>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const KestoEngine::UIVertex vertex = verts->get_Item(i);
        positions->Elements()[i] = KestoEngine::Vector3(vertex.position.x * kSampleTextMakerUnitsPerPixel,
                                                        vertex.position.y * kSampleTextMakerUnitsPerPixel, 0.0f);
        uvs->Elements()[i] = vertex.uv0;
        colors->Elements()[i] = vertex.color;
    }
    // Two triangles a quad; the quads' corners run clockwise from the top left.
    const int32_t quads = count / 4;
    auto* triangles = NewArray<int32_t>(quads * 6);
    for (int32_t quad = 0; quad < quads; ++quad)
    {
        const int32_t at = quad * 4;
        const int32_t corners[6] = {at, at + 1, at + 2, at + 2, at + 3, at};
        for (int32_t k = 0; k < 6; ++k)
            triangles->Elements()[quad * 6 + k] = corners[k];
    }
    m_Mesh->Clear();
    m_Mesh->set_vertices(positions);
    m_Mesh->set_uv(uvs);
    m_Mesh->set_colors32(colors);
    m_Mesh->set_triangles(triangles);
    return quads;
}

void LinkSampleTextMaker()
{
}
} // namespace Sample
