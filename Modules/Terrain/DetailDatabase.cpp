#include "Modules/Terrain/DetailDatabase.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Math/Xorshift128.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/PerlinNoise.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/PackTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int kClampWrap = 1;

// The ordered-dither thresholds: a density below 1 keeps a fraction of a cell's instances, the
// leftovers spread evenly over neighbouring cells instead of all rounding the same way.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

float Dither(int32_t cx, int32_t cy)
{
    return (float(kBayer[cy & 7][cx & 7]) + 0.5f) / 64.0f;
}

Texture2D* ResolveTexture(PPtr<Texture2D> reference)
{
    return ResolveObjectOfClass(reference);
}

Texture2D* ResolveTextureOnLoadingThread(PPtr<Texture2D> reference)
{
    Object* object = ResolveInstanceIDThreadSafe(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), Texture2D::kClassID)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

int32_t AtlasColorSpace(const std::vector<Texture2D*>& textures)
{
    for (const Texture2D* texture : textures)
        if (texture != nullptr && texture->GetStoredColorSpace() != 0)
            return 1;
    return 0;
}

void ClearGeometry(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.normals.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// The prototype's own mesh, when its game object has one renderer material, a mesh filter and a
// mesh with vertices, UVs and triangles; its texture is the material's main texture.
bool BuildMeshGeometry(DetailPrototype& prototype, Texture2D*& texture)
{
    GameObject* gameObject = ResolveObjectOfClass(prototype.prototype);
    if (gameObject == nullptr)
        return false;
    auto* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(Renderer::kClassID));
    auto* filter = static_cast<MeshFilter*>(gameObject->FindComponentDerivedFrom(MeshFilter::kClassID));
    if (renderer == nullptr || filter == nullptr || renderer->GetMaterialCount() != 1)
        return false;
    Material* material = ResolveObjectOfClass(renderer->GetMaterial(0));
    Mesh* mesh = ResolveObjectOfClass(filter->GetSharedMeshPPtr());
    if (material == nullptr || mesh == nullptr)
        return false;
    const uint32_t count = mesh->GetVertexCount();
    const uint32_t channels = mesh->GetChannelMask();
    std::vector<int32_t> triangles;
    mesh->GetAllTriangles(triangles);
    if (count == 0 || (channels & (1u << int(ShaderChannel::TexCoord0))) == 0 || triangles.empty())
        return false;
    prototype.vertices.resize(count);
    mesh->ExtractPositions(prototype.vertices.data());
    prototype.uvs.resize(count);
    mesh->ExtractUV(0, prototype.uvs.data());
    prototype.colors.assign(count, ColorRGBA(255, 255, 255, 255));
    mesh->ExtractColors(prototype.colors.data());
    prototype.normals.assign(count, Vector3f(0.0f, 1.0f, 0.0f));
    mesh->ExtractNormals(prototype.normals.data());
    prototype.triangles.assign(triangles.begin(), triangles.end());
    static const int32_t mainTex = FastPropertyName::FromString("_MainTex");
    Object* mainTexture = material->GetTexture(mainTex);
    texture = mainTexture != nullptr && IsDerivedFromChecked(mainTexture->GetClassID(), Texture2D::kClassID)
                  ? static_cast<Texture2D*>(mainTexture)
                  : nullptr;
    return true;
}

// A unit quad standing on its bottom edge, shaded darker and without alpha at the ground, so
// that only its top waves.
void BuildGrassQuad(DetailPrototype& prototype)
{
    prototype.vertices = {Vector3f(-0.5f, 0.0f, 0.0f), Vector3f(-0.5f, 1.0f, 0.0f), Vector3f(0.5f, 1.0f, 0.0f),
                          Vector3f(0.5f, 0.0f, 0.0f)};
    prototype.colors = {ColorRGBA(160, 160, 160, 0), ColorRGBA(255, 255, 255, 255), ColorRGBA(255, 255, 255, 255),
                        ColorRGBA(160, 160, 160, 0)};
    prototype.uvs = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f)};
    prototype.normals.clear();
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}

void RemapUVs(std::vector<DetailPrototype>& prototypes, const std::vector<Rectf>& rects)
{
    for (size_t i = 0; i < prototypes.size() && i < rects.size(); ++i)
    {
        const Rectf& r = rects[i];
        for (Vector2f& uv : prototypes[i].uvs)
            uv = Vector2f(r.x + r.width * uv.x, r.y + r.height * uv.y);
    }
}

uint8_t ToByte(float channel)
{
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

uint8_t Modulate(uint8_t instance, uint8_t prototype)
{
    return uint8_t(((uint32_t(instance) + 1u) * prototype) >> 8);
}

// What one layer of a patch holds: its prototype and where its counts start.
struct PatchLayer
{
    const DetailPrototype* prototype = nullptr;
    size_t firstCount = 0;
};

// The layer at position k, or none when it names no prototype, draws in another mode or has
// no geometry.
PatchLayer FindLayer(const DetailPatch& patch, size_t k, const std::vector<DetailPrototype>& prototypes,
                     int32_t mode, size_t cellsPerLayer)
{
    const size_t index = patch.layerIndices[k];
    if (index >= prototypes.size())
        return {};
    const DetailPrototype& prototype = prototypes[index];
    if (prototype.renderMode != mode || prototype.vertices.empty() || prototype.triangles.empty())
        return {};
    return {&prototype, k * cellsPerLayer};
}

// The count of a cell, 0 beyond the end of a short list.
int32_t CellCount(const DetailPatch& patch, size_t at)
{
    return at < patch.numberOfObjects.size() ? patch.numberOfObjects[at] : 0;
}

// The mesh's arrays while it is filled.
struct PatchGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA> colors;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<Vector4f> tangents;
    std::vector<uint16_t> indices;
    float largestHalfWidth = 0.0f;
    float largestHeight = 0.0f;
};

Mesh* NewPatchMesh()
{
    Mesh* mesh = ConstructEngineObject<Mesh>(kMemBaseObject, ObjectCreationMode::Default);
    if (mesh == nullptr)
        return nullptr;
    AssignNewInstanceID(mesh);
    mesh->Reset();
    mesh->Awaken(AwakeMode::CreatedFromCode);
    mesh->SetHideFlags(DetailDatabase::kRuntimeHideFlags);
    return mesh;
}
} // namespace

DetailDatabase::~DetailDatabase()
{
    if (m_Atlas != nullptr)
        DeleteObject(m_Atlas);
    m_Atlas = nullptr;
}

bool DetailDatabase::CreateAtlas()
{
    m_Atlas = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
    if (m_Atlas == nullptr)
        return false;
    m_Atlas->Reset();
    return true;
}

void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        bool built = false;
        if (prototype.usePrototypeMesh != 0)
            built = BuildMeshGeometry(prototype, textures[i]);
        else if (Texture2D* texture = ResolveTexture(prototype.prototypeTexture))
        {
            BuildGrassQuad(prototype);
            textures[i] = texture;
            built = true;
        }
        if (!built)
        {
            ClearGeometry(prototype);
            textures[i] = nullptr;
        }
    }
    m_PrototypesDirty = false;

    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        // Packed on the loading thread: registered here, its rectangles taken as they are.
        AssignNewInstanceID(m_Atlas);
        m_Atlas->SetHideFlags(DetailDatabase::kRuntimeHideFlags);
        m_Atlas->SetWrapMode(kClampWrap);
        RemapUVs(m_DetailPrototypes, m_AtlasRects);
        m_Atlas->Awaken(AwakeMode::ManagerFromCode);
        return;
    }
    if (m_Atlas == nullptr)
    {
        if (!CreateAtlas())
            return;
        AssignNewInstanceID(m_Atlas);
        m_Atlas->SetHideFlags(DetailDatabase::kRuntimeHideFlags);
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipMapFlag, 1, 0);
        m_Atlas->SetWrapMode(kClampWrap);
    }
    m_Atlas->SetColorSpaceNoApply(AtlasColorSpace(textures));
    m_AtlasRects.assign(textures.size(), Rectf());
    if (!textures.empty() &&
        !PackTextures(*m_Atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, true))
        return;
    RemapUVs(m_DetailPrototypes, m_AtlasRects);
}

void DetailDatabase::BuildPreloadedAtlas()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures(m_PreloadTextureAtlasData.size(), nullptr);
    for (size_t i = 0; i < textures.size(); ++i)
        if ((textures[i] = ResolveTextureOnLoadingThread(m_PreloadTextureAtlasData[i])) == nullptr)
            return;
    if (m_Atlas != nullptr)
        return;
    if (!CreateAtlas())
        return;
    m_AtlasRects.assign(textures.size(), Rectf());
    m_Atlas->SetColorSpaceNoApply(AtlasColorSpace(textures));
    if (!PackTextures(*m_Atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, false))
    {
        // The main thread packs at the first refresh instead.
        DeleteObject(m_Atlas);
        m_Atlas = nullptr;
        m_AtlasRects.clear();
        return;
    }
    if (m_Atlas->HasMipMap())
        m_Atlas->RebuildMipMap();
}

const DetailPatch* DetailDatabase::FindPatch(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return nullptr;
    const size_t index = size_t(x) + size_t(y) * size_t(m_PatchCount);
    return index < m_Patches.size() ? &m_Patches[index] : nullptr;
}

bool DetailDatabase::IsPatchEmpty(int32_t x, int32_t y) const
{
    const DetailPatch* patch = FindPatch(x, y);
    return patch == nullptr || patch->numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int32_t x, int32_t y) const
{
    const DetailPatch* patch = FindPatch(x, y);
    return patch != nullptr && patch->dirty;
}

Mesh* DetailDatabase::CreatePatchMesh(int32_t px, int32_t py, int32_t mode, float sizeX, float sizeZ, float density)
{
    const DetailPatch* patch = FindPatch(px, py);
    const int32_t n = m_PatchSamples;
    if (patch == nullptr || n <= 0 || n > 256)
        return nullptr;
    const size_t cellsPerLayer = size_t(n) * size_t(n);

    // Size pass: instances per layer within the vertex budget. The fill below keeps to these
    // counts, so the arrays are never outgrown.
    std::vector<uint32_t> layerInstances(patch->layerIndices.size(), 0);
    uint32_t vertexTotal = 0;
    uint32_t indexTotal = 0;
    for (size_t k = 0; k < patch->layerIndices.size(); ++k)
    {
        const PatchLayer layer = FindLayer(*patch, k, m_DetailPrototypes, mode, cellsPerLayer);
        if (layer.prototype == nullptr)
            continue;
        int64_t wanted = 0;
        for (int32_t cy = 0; cy < n; ++cy)
            for (int32_t cx = 0; cx < n; ++cx)
                if (const int32_t c = CellCount(*patch, layer.firstCount + size_t(cy) * n + size_t(cx)); c > 0)
                    wanted += int64_t(float(c) * density + Dither(cx, cy));
        const uint32_t perInstance = uint32_t(layer.prototype->vertices.size());
        const uint32_t instances =
            uint32_t(std::min<int64_t>(wanted, (kMaxPatchVertices - vertexTotal) / perInstance));
        layerInstances[k] = instances;
        vertexTotal += perInstance * instances;
        indexTotal += uint32_t(layer.prototype->triangles.size()) * instances;
    }
    if (vertexTotal == 0 || indexTotal == 0)
        return nullptr;

    const Heightmap& heightmap = m_TerrainData->GetHeightmap();
    PatchGeometry geometry;
    geometry.positions.reserve(vertexTotal);
    geometry.normals.reserve(vertexTotal);
    geometry.colors.reserve(vertexTotal);
    geometry.uv0.reserve(vertexTotal);
    geometry.uv1.reserve(vertexTotal);
    if (mode == kDetailRenderBillboard)
        geometry.tangents.reserve(vertexTotal);
    geometry.indices.reserve(indexTotal);
    const float patches = float(m_PatchCount);
    const float cellSpan = 1.0f / (float(n) * patches);
    // Seeded per cell from the patch and cell alone, so a patch comes out the same whichever
    // camera builds it first.
    Xorshift128 random;
    for (size_t k = 0; k < patch->layerIndices.size(); ++k)
    {
        const PatchLayer layer = FindLayer(*patch, k, m_DetailPrototypes, mode, cellsPerLayer);
        if (layer.prototype == nullptr)
            continue;
        const DetailPrototype& prototype = *layer.prototype;
        const uint32_t perInstance = uint32_t(prototype.vertices.size());
        uint32_t remaining = layerInstances[k];
        for (int32_t cy = 0; cy < n && remaining > 0; ++cy)
            for (int32_t cx = 0; cx < n && remaining > 0; ++cx)
            {
                const size_t at = layer.firstCount + size_t(cy) * n + size_t(cx);
                const int32_t c = CellCount(*patch, at);
                if (c == 0)
                    continue;
                random.Seed((uint32_t(m_PatchCount) * uint32_t(px) + uint32_t(py)) * 1013u +
                            uint32_t(k * cellsPerLayer + size_t(cy) * n + size_t(cx)));
                const uint32_t room = (kMaxPatchVertices - uint32_t(geometry.positions.size())) / perInstance;
                const int32_t wanted =
                    int32_t(float(std::min<uint32_t>(uint32_t(c), room)) * density + Dither(cx, cy));
                if (wanted < 1)
                    continue;
                const uint32_t count = std::min(uint32_t(wanted), remaining);
                remaining -= count;
                for (uint32_t instance = 0; instance < count; ++instance)
                {
                    const float u = float(px) / patches + float(cx) * cellSpan + random.NextFloat() * cellSpan;
                    const float w = float(py) / patches + float(cy) * cellSpan + random.NextFloat() * cellSpan;
                    const Vector3f position(u * sizeX, heightmap.GetInterpolatedHeight(u, w), w * sizeZ);
                    const float q = (PerlinNoise::Noise(prototype.noiseSpread * u * sizeX,
                                                        prototype.noiseSpread * w * sizeZ) +
                                     0.69f) /
                                    1.483f;
                    const auto blend = [&](float healthy, float dry) { return ToByte(healthy * q + dry * (1.0f - q)); };
                    const ColorRGBAf& healthy = prototype.healthyColor;
                    const ColorRGBAf& dry = prototype.dryColor;
                    const ColorRGBA color(blend(healthy.r, dry.r), blend(healthy.g, dry.g), blend(healthy.b, dry.b),
                                          blend(healthy.a, dry.a));
                    const uint16_t first = uint16_t(geometry.positions.size());
                    if (mode == kDetailRenderBillboard)
                    {
                        const float halfWidth = (prototype.minWidth + (prototype.maxWidth - prototype.minWidth) * q) * 0.5f;
                        const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * q;
                        geometry.largestHalfWidth = std::max(geometry.largestHalfWidth, halfWidth);
                        geometry.largestHeight = std::max(geometry.largestHeight, height);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, w);
                        // The quad's corners in its own order; the shader spans them towards the camera.
                        for (uint32_t v = 0; v < perInstance; ++v)
                        {
                            const Vector3f& corner = prototype.vertices[v];
                            geometry.positions.push_back(position);
                            geometry.normals.push_back(normal);
                            geometry.tangents.push_back(Vector4f(corner.x < 0.0f ? -halfWidth : halfWidth,
                                                                 corner.y > 0.0f ? height : 0.0f, 0.0f, 0.0f));
                        }
                    }
                    else
                    {
                        const float angle = random.NextFloat() * 2.0f * std::numbers::pi_v<float>;
                        const float cosine = std::cos(angle);
                        const float sine = std::sin(angle);
                        const float width = (1.0f - q) * prototype.minWidth + q * prototype.maxWidth;
                        const float height = (1.0f - q) * prototype.minHeight + q * prototype.maxHeight;
                        const auto rotate = [&](const Vector3f& v) {
                            return Vector3f(v.x * cosine + v.z * sine, v.y, -v.x * sine + v.z * cosine);
                        };
                        const Vector3f groundNormal = heightmap.GetInterpolatedNormal(u, w);
                        for (uint32_t v = 0; v < perInstance; ++v)
                        {
                            const Vector3f& local = prototype.vertices[v];
                            geometry.positions.push_back(
                                position + rotate(Vector3f(local.x * width, local.y * height, local.z * width)));
                            geometry.normals.push_back(mode == kDetailRenderWavingMesh || v >= prototype.normals.size()
                                                           ? groundNormal
                                                           : rotate(prototype.normals[v]));
                        }
                    }
                    for (uint32_t v = 0; v < perInstance; ++v)
                    {
                        const ColorRGBA own = v < prototype.colors.size() ? prototype.colors[v] : ColorRGBA(255, 255, 255, 255);
                        geometry.colors.push_back(ColorRGBA(Modulate(color.r, own.r), Modulate(color.g, own.g),
                                                            Modulate(color.b, own.b), Modulate(color.a, own.a)));
                        geometry.uv0.push_back(prototype.uvs[v]);
                        geometry.uv1.push_back(Vector2f(u, w));
                    }
                    for (const uint16_t index : prototype.triangles)
                        geometry.indices.push_back(uint16_t(first + index));
                }
            }
    }
    if (geometry.positions.empty() || geometry.indices.empty())
        return nullptr;

    Mesh* mesh = NewPatchMesh();
    if (mesh == nullptr)
        return nullptr;
    const uint32_t count = uint32_t(geometry.positions.size());
    mesh->Clear(true);
    mesh->SetVertices(geometry.positions.data(), count);
    mesh->SetNormals(geometry.normals.data(), count);
    mesh->SetColors32(geometry.colors.data(), count);
    mesh->SetUV(0, geometry.uv0.data(), count);
    mesh->SetUV(1, geometry.uv1.data(), count);
    if (mode == kDetailRenderBillboard)
        mesh->SetTangents(geometry.tangents.data(), count);
    mesh->SetSubMeshIndices(geometry.indices.data(), uint32_t(geometry.indices.size()), 0, MeshTopology::Triangles,
                            Mesh::kIndices16Bit);
    mesh->RecalculateBounds();
    if (mode == kDetailRenderBillboard)
    {
        // The quads stand up from their points only in the shader: the bounds make room for them.
        AABB bounds = mesh->GetLocalAABB();
        const float height = geometry.largestHeight;
        const float reach = std::max(geometry.largestHalfWidth, height);
        bounds.m_Center.y += height * 0.5f;
        bounds.m_Extent = bounds.m_Extent + Vector3f(reach, height * 0.5f, reach);
        mesh->SetBounds(bounds);
    }
    return mesh;
}
