#include "Kits/GuiKit/dfGUIBatch.h"

#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

#include <cstring>

// clang-format off
LINTRA_CLASS(dfGUIBatch, "Assembly-CSharp.dll", "", "dfGUIBatch", lintra::Object, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(dfGUIBatchParts, "Assembly-CSharp.dll", "", "dfGUIBatchParts", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on

using KestoEngine::Matrix4x4;

dfGUIBatch* dfGUIBatch::New()
{
    auto* batch = lintra::New<dfGUIBatch>(&lintra::ClassStorage<dfGUIBatch>());
    batch->builtData = lintra::List<dfRenderData*>::New();
    batch->builtVersions = lintra::List<int32_t>::New();
    batch->builtFirstQuads = lintra::List<int32_t>::New();
    batch->builtQuadCounts = lintra::List<int32_t>::New();
    batch->builtMatrices = lintra::List<Matrix4x4>::New();
    return batch;
}

int32_t dfGUIBatch::get_VertexCount()
{
    return Vertices != nullptr ? Vertices->Length() : 0;
}

dfGUIBatchParts* dfGUIBatchParts::New()
{
    auto* parts = lintra::New<dfGUIBatchParts>(&lintra::ClassStorage<dfGUIBatchParts>());
    parts->data = lintra::List<dfRenderData*>::New();
    parts->versions = lintra::List<int32_t>::New();
    parts->firstQuads = lintra::List<int32_t>::New();
    parts->quadCounts = lintra::List<int32_t>::New();
    parts->matrices = lintra::List<Matrix4x4>::New();
    return parts;
}

void dfGUIBatchParts::Clear()
{
    data->Clear();
    versions->Clear();
    firstQuads->Clear();
    quadCounts->Clear();
    matrices->Clear();
}

void dfGUIBatchParts::Add(dfRenderData* part, int32_t version, int32_t firstQuad, int32_t quadCount,
                          const Matrix4x4& matrix)
{
    data->Add(part);
    versions->Add(version);
    firstQuads->Add(firstQuad);
    quadCounts->Add(quadCount);
    matrices->Add(matrix);
}

namespace
{
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b)
{
    return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0;
}

bool BuiltFrom(dfGUIBatch* batch, KestoEngine::Material* material, dfGUIBatchParts* parts, int32_t first, int32_t count)
{
    if (batch->Mesh == nullptr || batch->Material != material || batch->builtData->get_Count() != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        if (batch->builtData->get_Item(i) != parts->data->get_Item(first + i) ||
            batch->builtVersions->get_Item(i) != parts->versions->get_Item(first + i) ||
            batch->builtFirstQuads->get_Item(i) != parts->firstQuads->get_Item(first + i) ||
            batch->builtQuadCounts->get_Item(i) != parts->quadCounts->get_Item(first + i) ||
            !SameMatrix(batch->builtMatrices->get_Item(i), parts->matrices->get_Item(first + i)))
            return false;
    }
    return true;
}
} // namespace

bool UpdateGuiBatch(dfGUIBatch* batch, KestoEngine::Material* material, dfGUIBatchParts* parts, int32_t first,
                    int32_t count)
{
    LINTRA_FRAME_AT(&UpdateGuiBatch, "dfGUIManager.cs", 700);
    if (BuiltFrom(batch, material, parts, first, count))
        return false;
    int32_t quads = 0;
    for (int32_t i = 0; i < count; ++i)
        quads += parts->quadCounts->get_Item(first + i);
    const int32_t vertexCount = quads * 4;
    if (batch->Vertices == nullptr || batch->Vertices->Length() != vertexCount)
    {
        batch->Vertices = lintra::NewArrayOf<KestoEngine::Vector3>(lintra::ClassOf<KestoEngine::Vector3>(), vertexCount);
        batch->UV = lintra::NewArrayOf<KestoEngine::Vector2>(lintra::ClassOf<KestoEngine::Vector2>(), vertexCount);
        batch->Colors = lintra::NewArrayOf<KestoEngine::Color32>(lintra::ClassOf<KestoEngine::Color32>(), vertexCount);
        batch->Triangles = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), quads * 6);
    }
    KestoEngine::Vector3* vertices = batch->Vertices->Elements();
    KestoEngine::Vector2* uv = batch->UV->Elements();
    KestoEngine::Color32* colors = batch->Colors->Elements();
    int32_t* triangles = batch->Triangles->Elements();
    int32_t vertex = 0;
    int32_t index = 0;
    batch->builtData->Clear();
    batch->builtVersions->Clear();
    batch->builtFirstQuads->Clear();
    batch->builtQuadCounts->Clear();
    batch->builtMatrices->Clear();
    for (int32_t i = 0; i < count; ++i)
    {
        dfRenderData* part = parts->data->get_Item(first + i);
        const int32_t firstQuad = parts->firstQuads->get_Item(first + i);
        const int32_t quadCount = parts->quadCounts->get_Item(first + i);
        const Matrix4x4 matrix = parts->matrices->get_Item(first + i);
        for (int32_t v = firstQuad * 4; v < (firstQuad + quadCount) * 4; ++v)
        {
            vertices[vertex + v - firstQuad * 4] = matrix.MultiplyPoint3x4(part->Vertices->get_Item(v));
            uv[vertex + v - firstQuad * 4] = part->UV->get_Item(v);
            colors[vertex + v - firstQuad * 4] = part->Colors->get_Item(v);
        }
        for (int32_t q = 0; q < quadCount; ++q)
        {
            const int32_t base = vertex + q * 4;
            for (int32_t corner : {0, 1, 2, 0, 2, 3})
                triangles[index++] = base + corner;
        }
        vertex += quadCount * 4;
        batch->builtData->Add(part);
        batch->builtVersions->Add(parts->versions->get_Item(first + i));
        batch->builtFirstQuads->Add(firstQuad);
        batch->builtQuadCounts->Add(quadCount);
        batch->builtMatrices->Add(matrix);
    }
    batch->Material = material;
    if (batch->Mesh == nullptr)
    {
        batch->Mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
        batch->Mesh->ctor();
        batch->Mesh->MarkDynamic();
    }
    batch->Mesh->Clear();
    batch->Mesh->set_vertices(batch->Vertices);
    batch->Mesh->set_uv(batch->UV);
    batch->Mesh->set_colors32(batch->Colors);
    batch->Mesh->set_triangles(batch->Triangles);
    return true;
}

void LinkGUIBatchClasses()
{
}
