// libFuzzer driver for the image meshes: random sprite sizes, borders, UV rectangles, rects,
// types and fill settings (NaN and the infinities included) through the mesh generation. Any
// input ends without a fault and within the vertex bound the tile cap sets.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ImageMeshBytes.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "UI/UIRegistration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
using KestoEngine::UI::Image;

// The most a mesh may hold: a capped tiled centre (one extra tile per axis for rounding), its
// border strips and corners; every other type stays far below.
constexpr int32_t kTilesPerAxis = Image::kMaxTilesPerAxis + 1;
constexpr int32_t kMostVertices = (kTilesPerAxis * kTilesPerAxis + 4 * kTilesPerAxis + 4) * 4;

Image::VertexList* Vertices()
{
    static Image::VertexList* list = [] {
        KestoEngine::UI::RegisterUISystem();
        fuzz_script_fields::StartScriptsAndFindClass("KestoEngine.UI", "Image");
        return Image::VertexList::New();
    }();
    return list;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    Vertices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Image::VertexList* list = Vertices();
    list->Clear();
    Image::GenerateMesh(image_mesh_bytes::Decode(data, size), list);
    if (list->get_Count() > kMostVertices)
        std::abort();
    list->Clear();
    return 0;
}
