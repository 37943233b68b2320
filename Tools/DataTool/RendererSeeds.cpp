#include "Tools/DataTool/RendererSeeds.h"

#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Objects/ObjectTransferHelpers.h"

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
