#include "Tools/DataTool/RendererSeeds.h"

#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
bool WriteSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(output);
}

std::vector<uint8_t> Picked(uint8_t kind, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> picked{kind};
    picked.insert(picked.end(), bytes.begin(), bytes.end());
    return picked;
}
} // namespace

// A reset renderer; one with every field set (three materials, subset indices, roots, sorting);
// the same cut short; one whose material count is far beyond its bytes; filters with and
// without a mesh.
bool WriteRendererSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/renderer_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);

    MeshRenderer plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    MeshRenderer configured(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetMaterialCount(3);
    for (int32_t i = 0; i < 3; ++i)
        configured.SetMaterialPPtr(i, PPtr<Material>(-30 - i));
    configured.SetSubsetIndex(0, 2);
    configured.SetSubsetIndex(2, 7);
    configured.SetStaticBatchRoot(PPtr<Transform>(-40));
    configured.SetLightProbeAnchor(PPtr<Transform>(-41));
    configured.SetUseLightProbes(true);
    configured.SetCastShadows(false);
    configured.SetLightmapIndex(3);
    configured.SetLightmapTilingOffset(Vector4f(0.5f, 0.5f, 0.25f, 0.75f));
    configured.SetSortingLayerID(1234);
    configured.SetSortingOrder(-5);
    const std::vector<uint8_t> every = WriteObjectBytes(configured);
    std::vector<uint8_t> cut = every;
    cut.resize(cut.size() / 2);
    // The material count follows the game object reference, the four single bytes and the
    // tiling vector.
    std::vector<uint8_t> huge = WriteObjectBytes(plain);
    huge[8 + 4 + 16 + 3] = 0x7F;

    MeshFilter emptyFilter(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    MeshFilter meshFilter(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    meshFilter.SetSharedMesh(PPtr<Mesh>(-50));
    return WriteSeed(seeds + "mesh_renderer", WriteObjectBytes(plain)) &&
           WriteSeed(seeds + "mesh_renderer_every_field", every) &&
           WriteSeed(seeds + "mesh_renderer_truncated", cut) &&
           WriteSeed(seeds + "mesh_renderer_huge_count", huge) &&
           WriteSeed(seeds + "mesh_filter", WriteObjectBytes(emptyFilter)) &&
           WriteSeed(seeds + "mesh_filter_with_mesh", WriteObjectBytes(meshFilter));
}

// A reset skinned renderer; one with every field set (bones, root bone, weights, box); the
// same cut short; one whose bone count is far beyond its bytes.
bool WriteSkinnedMeshRendererSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/skinned_mesh_renderer_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);

    SkinnedMeshRenderer plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    SkinnedMeshRenderer configured(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetMaterialCount(2);
    configured.SetMaterialPPtr(0, PPtr<Material>(-30));
    configured.SetQuality(2);
    configured.SetUpdateWhenOffscreen(true);
    configured.SetBones({PPtr<Transform>(-60), PPtr<Transform>(-62), PPtr<Transform>()});
    configured.SetRootBone(PPtr<Transform>(-60));
    configured.SetStoredAABB(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)));
    const std::vector<uint8_t> every = WriteObjectBytes(configured);
    std::vector<uint8_t> cut = every;
    cut.resize(cut.size() * 2 / 3);
    // The bone count is the word after the renderer's fields (a plain mesh renderer's bytes),
    // the quality, the flag word and the mesh reference (half a plain filter's bytes).
    MeshRenderer plainMeshRenderer(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plainMeshRenderer.Reset();
    MeshFilter plainFilter(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    const size_t countOffset =
        WriteObjectBytes(plainMeshRenderer).size() + 8 + WriteObjectBytes(plainFilter).size() / 2;
    std::vector<uint8_t> huge = WriteObjectBytes(plain);
    if (countOffset + 3 < huge.size())
        huge[countOffset + 3] = 0x7F;
    return WriteSeed(seeds + "skinned_mesh_renderer", WriteObjectBytes(plain)) &&
           WriteSeed(seeds + "skinned_mesh_renderer_every_field", every) &&
           WriteSeed(seeds + "skinned_mesh_renderer_truncated", cut) &&
           WriteSeed(seeds + "skinned_mesh_renderer_huge_count", huge);
}

// A fresh sprite; a quad cut from a texture with generated coordinates, borders and a tight
// packing; the same cut short; one whose index reaches past its vertices; one whose vertex count
// is far beyond its bytes.
bool WriteSpriteSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/sprite_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);

    Sprite plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    Sprite quad(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    quad.SetName("Quad");
    quad.SetRect(Rectf(16, 8, 64, 32));
    quad.SetOffset(Vector2f(0, 8));
    quad.SetBorder(Vector4f(4, 4, 4, 4));
    quad.SetPixelsToUnits(32);
    quad.SetExtrude(1);
    SpriteRenderData& data = quad.GetRenderDataForWriting();
    data.texture = PPtr<Texture2D>(-60);
    data.vertices = {{{-1, -0.5f, 0}, {}}, {{1, -0.5f, 0}, {}}, {{1, 0.5f, 0}, {}}, {{-1, 0.5f, 0}, {}}};
    data.indices = {0, 1, 2, 0, 2, 3};
    data.textureRect = Rectf(16, 8, 64, 32);
    data.settingsRaw = SpriteRenderData::kGenerateUVsBit | 1;
    data.uvTransform = Vector4f(32, 48, 32, 24);
    const std::vector<uint8_t> every = WriteObjectBytes(quad);
    std::vector<uint8_t> cut = every;
    cut.resize(cut.size() / 2);
    data.indices[4] = 40;
    const std::vector<uint8_t> pastVertices = WriteObjectBytes(quad);
    // The vertex count follows the name (4 + 4 bytes), the rectangle, offset, border, the two
    // words and the texture reference.
    std::vector<uint8_t> huge = every;
    huge[8 + 16 + 8 + 16 + 4 + 4 + 8 + 3] = 0x7F;
    return WriteSeed(seeds + "sprite", WriteObjectBytes(plain)) && WriteSeed(seeds + "sprite_quad", every) &&
           WriteSeed(seeds + "sprite_truncated", cut) && WriteSeed(seeds + "sprite_indices_past_vertices", pastVertices) &&
           WriteSeed(seeds + "sprite_huge_count", huge);
}

// Reset sprite, line and trail renderers; a tinted sprite renderer; a line of four local points
// with widths and colours; a trail with its gradient and autodestruct; the line cut short and
// with a point count far beyond its bytes.
bool WriteStreamedRendererSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/streamed_renderer_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);

    SpriteRenderer sprite(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    sprite.Reset();
    SpriteRenderer tinted(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    tinted.Reset();
    tinted.SetSprite(-70);
    tinted.SetColor(ColorRGBAf(0.2f, 0.4f, 1.5f, 0.5f));
    LineRenderer line(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    line.Reset();
    LineRenderer path(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    path.Reset();
    path.SetPositions({{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 4}});
    path.SetUseWorldSpace(false);
    path.SetWidths(0.5f, 0.1f);
    path.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 0.5f));
    TrailRenderer trail(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    trail.Reset();
    TrailRenderer fading(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    fading.Reset();
    fading.SetWidths(2, 0);
    fading.SetAutodestruct(true);
    TrailGradient colors = fading.GetColors();
    colors.keys[2] = ColorRGBA(10, 200, 30, 128);
    fading.SetColors(colors);
    const std::vector<uint8_t> pathBytes = WriteObjectBytes(path);
    std::vector<uint8_t> cut = pathBytes;
    cut.resize(cut.size() - 20);
    // The point count follows the Renderer fields, which end at the line's reset size less its
    // 2 points, 2 widths, 2 colours and the flag.
    std::vector<uint8_t> huge = WriteObjectBytes(line);
    huge[huge.size() - (4 + 2 * 12 + 8 + 8 + 1) + 3] = 0x7F;
    return WriteSeed(seeds + "sprite_renderer", Picked(0, WriteObjectBytes(sprite))) &&
           WriteSeed(seeds + "sprite_renderer_tinted", Picked(0, WriteObjectBytes(tinted))) &&
           WriteSeed(seeds + "line_renderer", Picked(1, WriteObjectBytes(line))) &&
           WriteSeed(seeds + "line_renderer_path", Picked(1, pathBytes)) &&
           WriteSeed(seeds + "line_renderer_truncated", Picked(1, cut)) &&
           WriteSeed(seeds + "line_renderer_huge_count", Picked(1, huge)) &&
           WriteSeed(seeds + "trail_renderer", Picked(2, WriteObjectBytes(trail))) &&
           WriteSeed(seeds + "trail_renderer_fading", Picked(2, WriteObjectBytes(fading)));
}
