#pragma once
// Terrain data with grass: flat hills of 33 samples (64 m a side), two patches a side of 8 × 8
// cells, prototypes of small textures or of prefabs, and the detail shaders loaded.
#include "Tests/Terrain/TerrainSceneFixture.h"
#include "Tools/Fixtures/NamedShaders.h"

#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

class DetailTest : public TerrainSceneTest
{
public:
    static constexpr int32_t kPatchCount = 2;
    static constexpr int32_t kCells = 8;

    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        m_Shaders = std::make_unique<NamedShaders>(std::vector<std::string>{
            "Diffuse", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
            "Hidden/TerrainEngine/Details/WavingDoublePass"});
    }
    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroyObjectChecked(object, true);
        m_Shaders.reset();
        TerrainSceneTest::TearDown();
    }

    // Flat ground at height 0, no prototypes yet, every patch empty.
    TerrainData& MakeGrassTerrain()
    {
        TerrainData& data = MakeHills(1);
        Heightmap& heightmap = data.GetHeightmap();
        std::vector<int16_t> flat(size_t(heightmap.GetWidth()) * size_t(heightmap.GetLength()), 0);
        heightmap.SetRawHeights(flat.data(), flat.size());
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetPatchLayout(kPatchCount, kCells);
        details.GetPatches().assign(size_t(kPatchCount * kPatchCount), DetailPatch());
        return data;
    }

    Texture2D& MakeTexture(int32_t width, int32_t height, uint8_t red)
    {
        auto* texture = NewUnawakenedEngineObject<Texture2D>();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* pixel = texture->GetRawImageData();
        for (int32_t i = 0; i < width * height; ++i, pixel += 4)
        {
            pixel[0] = red;
            pixel[1] = 200;
            pixel[2] = 40;
            pixel[3] = 255;
        }
        m_Made.push_back(texture);
        return *texture;
    }

    static DetailPrototype Billboard(Texture2D* texture)
    {
        DetailPrototype prototype;
        prototype.prototypeTexture = PPtr<Texture2D>(texture);
        prototype.renderMode = kDetailRenderBillboard;
        return prototype;
    }

    // A triangle mesh with UVs and no colours or normals.
    Mesh& MakeTriangleMesh()
    {
        auto* mesh = NewUnawakenedEngineObject<Mesh>();
        const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
        const Vector2f uvs[] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 0)};
        const int32_t triangle[] = {0, 1, 2};
        mesh->SetVertices(positions, 3);
        mesh->SetUV(0, uvs, 3);
        mesh->SetTriangles(triangle, 3, 0, MeshTopology::Triangles);
        m_Made.push_back(mesh);
        return *mesh;
    }

    Material& MakeMaterial(Texture2D* mainTexture)
    {
        Material* material = Material::CreateWithShader(FindShaderByName("Diffuse"), 0);
        material->SetTexture(FastPropertyName::FromString("_MainTex"), mainTexture);
        m_Made.push_back(material);
        return *material;
    }

    GameObject& MakePrefab(Mesh* mesh, const std::vector<Material*>& materials)
    {
        GameObject& prefab = *CreateGameObjectWithComponents("Stone", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_GameObjects.push_back(&prefab);
        static_cast<MeshFilter*>(prefab.FindComponentExact(MeshFilter::kClassID))->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* renderer = static_cast<MeshRenderer*>(prefab.FindComponentExact(MeshRenderer::kClassID));
        renderer->SetMaterialCount(int32_t(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer->SetMaterialPPtr(int32_t(i), PPtr<Material>(materials[i]));
        return prefab;
    }

    // Patch (x, y) holds the layers, each with the same count in every cell.
    static void Fill(TerrainData& data, int32_t x, int32_t y, const std::vector<uint8_t>& layers, uint8_t count)
    {
        DetailPatch& patch = data.GetDetailDatabase().GetPatches()[size_t(x + y * kPatchCount)];
        patch.layerIndices = layers;
        patch.numberOfObjects.assign(layers.size() * kCells * kCells, count);
    }

    std::unique_ptr<NamedShaders> m_Shaders;
    std::vector<Object*> m_Made;
};
