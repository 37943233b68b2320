#include "Kits/GuiKit/dfRenderData.h"

#include "Kits/Lintra/LintraHeap.h"

// clang-format off
LINTRA_CLASS(dfRenderData, "Assembly-CSharp.dll", "", "dfRenderData", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on

dfRenderData* dfRenderData::New()
{
    auto* data = lintra::New<dfRenderData>(&lintra::ClassStorage<dfRenderData>());
    data->Vertices = lintra::List<KestoEngine::Vector3>::New();
    data->UV = lintra::List<KestoEngine::Vector2>::New();
    data->Colors = lintra::List<KestoEngine::Color32>::New();
    data->Triangles = lintra::List<int32_t>::New();
    return data;
}

void dfRenderData::Clear()
{
    Material = nullptr;
    Vertices->Clear();
    UV->Clear();
    Colors->Clear();
    Triangles->Clear();
}

int32_t dfRenderData::get_QuadCount()
{
    return Vertices->get_Count() / 4;
}

void dfRenderData::AddQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                           KestoEngine::Color32 color)
{
    const int32_t first = Vertices->get_Count();
    Vertices->Add(KestoEngine::Vector3(left, -top, 0.0f));
    Vertices->Add(KestoEngine::Vector3(right, -top, 0.0f));
    Vertices->Add(KestoEngine::Vector3(right, -bottom, 0.0f));
    Vertices->Add(KestoEngine::Vector3(left, -bottom, 0.0f));
    UV->Add(KestoEngine::Vector2(u0, v0));
    UV->Add(KestoEngine::Vector2(u1, v0));
    UV->Add(KestoEngine::Vector2(u1, v1));
    UV->Add(KestoEngine::Vector2(u0, v1));
    for (int i = 0; i < 4; ++i)
        Colors->Add(color);
    for (int32_t index : {0, 1, 2, 0, 2, 3})
        Triangles->Add(first + index);
}

void LinkRenderDataClasses()
{
}
