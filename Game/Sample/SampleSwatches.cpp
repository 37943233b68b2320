#include "Game/Sample/SampleSwatches.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Math/Color32.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(Swatches, "Assembly-CSharp.dll", "Sample", "Swatches", KestoEngine::UI::Graphic, lintra::kClassPublic)
    LINTRA_FIELD(m_Rebuilds, lintra::kFieldPrivate)
    LINTRA_VIRTUAL(UpdateGeometry, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnFillVBO, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkSampleSwatches()
{
}

void Swatches::UpdateGeometry()
{
    LINTRA_FRAME_AT(&Swatches::UpdateGeometry, "Swatches.cs", 14);
    Graphic::UpdateGeometry();
    if (++m_Rebuilds == 1)
        KestoEngine::Debug::Log(SampleLine(this, "rebuilt on the canvas"));
}

void Swatches::OnFillVBO(VertexList* vbo)
{
    const KestoEngine::Rect r = GetPixelAdjustedRect();
    const float side = (r.get_width() - 2.0f * kSampleSwatchGap) / 3.0f;
    KestoEngine::UIVertex vert = KestoEngine::UIVertex::GetSimpleVert();
    for (int i = 0; i < 3; ++i)
    {
        const KestoEngine::Color tint = get_color();
        const KestoEngine::Color& base = kSampleSwatchColors[i];
        vert.color = KestoEngine::Color32(KestoEngine::Color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a));
        const float left = r.get_x() + static_cast<float>(i) * (side + kSampleSwatchGap);
        const float bottom = r.get_y();
        const float corners[4][4] = {{left, bottom, 0.0f, 0.0f},
                                     {left, bottom + r.get_height(), 0.0f, 1.0f},
                                     {left + side, bottom + r.get_height(), 1.0f, 1.0f},
                                     {left + side, bottom, 1.0f, 0.0f}};
        for (const auto& corner : corners)
        {
            vert.position = KestoEngine::Vector3(corner[0], corner[1], 0.0f);
            vert.uv0 = KestoEngine::Vector2(corner[2], corner[3]);
            vbo->Add(vert);
        }
    }
}
} // namespace Sample
