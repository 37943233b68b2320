// Scripts' meshes, materials, shaders, sprites, frustum planes and bone weights through their
// managed classes and the engine's bindings.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/BoneWeight.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GeometryUtility.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace RenderingApiTests
{
namespace
{
// A tinted, textured unlit shader with a float property, as a script would write it.
constexpr const char* kTintedShader =
    "Shader \"Scripted/Tinted\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) "
    "_MainTex (\"Base\", 2D) = \"white\" {} _Mode (\"Mode\", Float) = 0 } "
    "SubShader { Pass { Lighting Off SetTexture [_MainTex] { constantColor [_Color] combine texture * constant } } } }";

template <class T>
lintra::ArrayOf<T>* ManagedArray(const std::vector<T>& values)
{
    auto* array = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), static_cast<intptr_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->Elements()[i] = values[i];
    return array;
}

class RenderingApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        m_Before = MadeByScripts();
    }

    // Meshes, materials and shaders the scripts made are destroyed with the test.
    void TearDown() override
    {
        m_Objects.DeleteAll();
        for (int32_t id : MadeByScripts())
            if (std::find(m_Before.begin(), m_Before.end(), id) == m_Before.end())
                if (Object* object = DereferenceInstanceID(id))
                    DestroyObjectChecked(object, true);
        GameObjectApiTest::TearDown();
    }

    static std::vector<int32_t> MadeByScripts()
    {
        std::vector<int32_t> ids;
        for (int32_t classID : {::Material::kClassID, ::Mesh::kClassID, ::Shader::kClassID, ::Texture2D::kClassID})
        {
            DynamicArray<Object*> found(kMemTempAlloc);
            FindObjectsOfClass(classID, &found, true);
            for (Object* object : found)
                ids.push_back(object->GetInstanceID());
        }
        return ids;
    }

    KestoEngine::Mesh* NewScriptMesh()
    {
        auto* mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
        mesh->ctor();
        return mesh;
    }

    KestoEngine::Material* NewMaterialFromText(const char* text)
    {
        auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
        material->ctor(lintra::NewStringUTF8(text));
        return material;
    }

    std::vector<int32_t> m_Before;
    MadeObjects m_Objects;
};

lintra::ArrayOf<KestoEngine::Vector3>* Triangle()
{
    return ManagedArray<KestoEngine::Vector3>({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
}
} // namespace

TEST_F(RenderingApiTest, ScriptsBuildMeshesWhoseArraysReachTheEngine)
{
    KestoEngine::Mesh* mesh = NewScriptMesh();
    ::Mesh* native = ScriptingObjectToMesh(mesh);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapper(native), mesh);
    mesh->set_vertices(Triangle());
    mesh->set_uv(ManagedArray<KestoEngine::Vector2>({{0, 0}, {0, 1}, {1, 0}}));
    mesh->set_triangles(ManagedArray<int32_t>({0, 1, 2}));
    EXPECT_EQ(native->GetVertexCount(), 3u);
    EXPECT_EQ(native->GetSubMeshCount(), 1u);
    EXPECT_EQ(native->GetIndexCount(), 3u);

    const RaisedException missing = CatchRaise([] { KestoEngine::Mesh::Internal_Create(nullptr); });
    EXPECT_EQ(missing.className, "System.NullReferenceException");
    EXPECT_EQ(missing.message, "");

    // A filter hands out the mesh it was given.
    KestoEngine::GameObject* holder = NewGameObject("Holder");
    auto* filter = holder->AddComponent<KestoEngine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    filter->set_mesh(mesh);
    EXPECT_EQ(filter->get_sharedMesh(), mesh);
    filter->set_sharedMesh(nullptr);
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
}

// The mesh cases as one table: each call on the mesh "Board", whether it is readable, what is
// logged, and the vertex and sub-mesh counts afterwards.
TEST_F(RenderingApiTest, MeshSettersFollowTheReadableGuardAndTheSubMeshRules)
{
    struct Row
    {
        const char* what;
        bool readable;
        std::function<void(KestoEngine::Mesh*)> call;
        std::vector<std::string> logged;
        uint32_t vertices;
        uint32_t subMeshes;
    };
    const auto fourVertices = [] {
        return ManagedArray<KestoEngine::Vector3>({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    };
    const Row rows[] = {
        {"vertices, not readable", false, [&](KestoEngine::Mesh* m) { m->set_vertices(fourVertices()); },
         {"Not allowed to access vertices on mesh 'Board'"}, 3, 2},
        {"normals, not readable", false, [](KestoEngine::Mesh* m) { m->set_normals(Triangle()); },
         {"Not allowed to access normals on mesh 'Board'"}, 3, 2},
        {"colors32, not readable", false,
         [](KestoEngine::Mesh* m) { m->set_colors32(ManagedArray<KestoEngine::Color32>({{}, {}, {}})); },
         {"Not allowed to access colors on mesh 'Board'"}, 3, 2},
        {"SetTriangles, not readable", false,
         [](KestoEngine::Mesh* m) { m->SetTriangles(ManagedArray<int32_t>({0, 1, 2}), 0); },
         {"Not allowed to call SetTriangles() on mesh 'Board'"}, 3, 2},
        {"MarkDynamic, not readable", false, [](KestoEngine::Mesh* m) { m->MarkDynamic(); }, {}, 3, 2},
        {"negative count, not readable", false, [](KestoEngine::Mesh* m) { m->set_subMeshCount(-2); },
         {"subMeshCount can't be set to negative value"}, 3, 2},
        {"triangles", true, [](KestoEngine::Mesh* m) { m->set_triangles(ManagedArray<int32_t>({2, 1, 0})); }, {}, 3,
         1},
        {"SetTriangles", true, [](KestoEngine::Mesh* m) { m->SetTriangles(ManagedArray<int32_t>({2, 1, 0}), 1); }, {},
         3, 2},
        {"vertices", true, [&](KestoEngine::Mesh* m) { m->set_vertices(fourVertices()); }, {}, 4, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        KestoEngine::Mesh* mesh = NewScriptMesh();
        ::Mesh* native = ScriptingObjectToMesh(mesh);
        native->SetName("Board");
        mesh->set_vertices(Triangle());
        mesh->set_subMeshCount(2);
        mesh->SetTriangles(ManagedArray<int32_t>({0, 1, 2}), 0);
        native->SetIsReadable(row.readable);
        std::vector<std::string> logged;
        {
            LoggedMessages messages;
            row.call(mesh);
            for (const LoggedMessage& message : messages.All())
            {
                logged.push_back(message.message);
                EXPECT_EQ(message.mode, 1) << message.message;
            }
        }
        EXPECT_EQ(logged, row.logged);
        EXPECT_EQ(native->GetVertexCount(), row.vertices);
        EXPECT_EQ(native->GetSubMeshCount(), row.subMeshes);
        EXPECT_FALSE(native->IsDynamic());
    }
}

TEST_F(RenderingApiTest, MaterialsComeFromShaderTextShadersAndOtherMaterials)
{
    KestoEngine::Material* fromText = NewMaterialFromText(kTintedShader);
    ::Material* native = ScriptingObjectToMaterial(fromText);
    ASSERT_NE(native, nullptr);
    KestoEngine::Shader* shader = fromText->get_shader();
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(ScriptingObjectToShader(shader)->GetShaderName(), "Scripted/Tinted");
    EXPECT_TRUE(fromText->HasProperty(lintra::NewStringUTF8("_Mode")));

    fromText->SetInt(lintra::NewStringUTF8("_Mode"), 2);
    EXPECT_EQ(native->GetFloat(FastPropertyName::FromString("_Mode")), 2.0f);
    fromText->set_color(KestoEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(fromText->get_color().b, 0.75f);
    EXPECT_EQ(KestoEngine::Shader::PropertyToID(nullptr), -1);
    EXPECT_EQ(KestoEngine::Shader::PropertyToID(lintra::NewStringUTF8("_Color")),
              FastPropertyName::FromString("_Color"));

    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(4, 4);
    fromText->set_mainTexture(texture);
    EXPECT_EQ(fromText->get_mainTexture(), texture);
    fromText->set_mainTextureScale(KestoEngine::Vector2(2, 3));
    EXPECT_EQ(native->GetTextureScale(FastPropertyName::FromString("_MainTex")).y, 3.0f);
    fromText->set_renderQueue(native->GetCustomRenderQueue());
    EXPECT_EQ(native->GetCustomRenderQueue(), -1);
    fromText->set_renderQueue(3100);
    EXPECT_EQ(native->GetRenderQueue(), 3100);

    // The same shader, and a copy carrying the saved properties.
    auto* sameShader = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    sameShader->ctor(shader);
    EXPECT_EQ(sameShader->get_shader(), shader);
    auto* copy = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    copy->ctor(fromText);
    EXPECT_EQ(copy->get_color().g, 0.5f);
    EXPECT_EQ(ScriptingObjectToMaterial(copy)->GetFloat(FastPropertyName::FromString("_Mode")), 2.0f);
    EXPECT_NE(ScriptingObjectToMaterial(copy), native);

    // A missing shader or source raises with an empty message and binds nothing.
    for (const auto& create : {std::function<void()>([] {
                                   auto* m = lintra::New<KestoEngine::Material>(
                                       &lintra::ClassStorage<KestoEngine::Material>());
                                   m->ctor(static_cast<KestoEngine::Shader*>(nullptr));
                               }),
                               std::function<void()>([] {
                                   auto* m = lintra::New<KestoEngine::Material>(
                                       &lintra::ClassStorage<KestoEngine::Material>());
                                   m->ctor(static_cast<KestoEngine::Material*>(nullptr));
                               })})
    {
        const RaisedException raised = CatchRaise(create);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
}

TEST_F(RenderingApiTest, AMaterialWithoutAShaderAnswersTheErrorShaderAndBadTextStillMakesAMaterial)
{
    if (!HasBuiltinErrorShader())
        CreateBuiltinErrorShader();
    ::Material* bare = m_Objects.Make<::Material>();
    auto* wrapper = static_cast<KestoEngine::Material*>(GetOrCreateScriptingWrapper(bare));
    EXPECT_EQ(ScriptingObjectToShader(wrapper->get_shader()), GetBuiltinErrorShader());

    KestoEngine::Material* unparsed = NewMaterialFromText("Shader \"Broken\" { SubShader { Pass { ");
    ASSERT_NE(ScriptingObjectToMaterial(unparsed), nullptr);
    EXPECT_FALSE(ScriptingObjectToShader(unparsed->get_shader())->IsSupported());
    EXPECT_EQ(KestoEngine::Shader::Find(lintra::NewStringUTF8("No Such Shader")), nullptr);
}

TEST_F(RenderingApiTest, SpriteDataFollowsTheTextureRectanglePaddingAndBorder)
{
    ::Texture2D* texture = m_Objects.Make<::Texture2D>();
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatARGB32, 0, 1, 0));
    ::Sprite* sprite = m_Objects.Make<::Sprite>();
    sprite->SetRect(Rectf(0, 0, 20, 16));
    sprite->SetBorder(Vector4f(4, 6, 8, 2));
    sprite->SetPixelsToUnits(50.0f);
    SpriteRenderData& data = sprite->GetRenderDataForWriting();
    data.texture = PPtr<::Texture2D>(texture);
    data.textureRect = Rectf(10, 4, 16, 12);
    data.textureRectOffset = Vector2f(1, 2);
    auto* script = static_cast<KestoEngine::Sprite*>(GetOrCreateScriptingWrapper(sprite));
    ASSERT_NE(script, nullptr);

    using KestoEngine::Sprites::DataUtility;
    const auto expectVector = [](const KestoEngine::Vector4& v, float x, float y, float z, float w) {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, z);
        EXPECT_FLOAT_EQ(v.w, w);
    };
    const KestoEngine::Vector2 minSize = DataUtility::GetMinSize(script);
    EXPECT_EQ(minSize.x, 12.0f);
    EXPECT_EQ(minSize.y, 8.0f);
    expectVector(script->get_border(), 4, 6, 8, 2);
    // Padding: the offset, and the sprite's size less offset and packed size.
    expectVector(DataUtility::GetPadding(script), 1, 2, 3, 2);
    expectVector(DataUtility::GetOuterUV(script), 10 / 64.0f, 4 / 32.0f, 26 / 64.0f, 16 / 32.0f);
    // Each border less the margin cut away on its side.
    expectVector(DataUtility::GetInnerUV(script), 13 / 64.0f, 8 / 32.0f, 21 / 64.0f, 16 / 32.0f);
    EXPECT_EQ(script->get_textureRect().get_width(), 16.0f);
    EXPECT_EQ(script->get_rect().get_height(), 16.0f);
    EXPECT_EQ(script->get_pixelsPerUnit(), 50.0f);
    EXPECT_EQ(ScriptingObjectToTexture2D(script->get_texture()), texture);

    data.settingsRaw = (data.settingsRaw & ~3u) | 1u;
    const RaisedException tight = CatchRaise([&] { script->get_textureRect(); });
    EXPECT_EQ(tight.className, "KestoEngine.KestoException");
    EXPECT_EQ(tight.message, "Sprite is not rectangle-packed. TextureRect is invalid.");

    data.texture = PPtr<::Texture2D>();
    expectVector(DataUtility::GetOuterUV(script), 0, 0, 1, 1);

    // A sprite renderer takes the sprite and the colour.
    KestoEngine::GameObject* holder = NewGameObject("Sprite holder");
    auto* renderer = holder->AddComponent<KestoEngine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    renderer->set_sprite(script);
    renderer->set_color(KestoEngine::Color(1, 0, 0, 0.5f));
    ::SpriteRenderer* nativeRenderer = ScriptingObjectToSpriteRenderer(renderer);
    EXPECT_EQ(nativeRenderer->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    EXPECT_EQ(nativeRenderer->GetColor().a, 0.5f);
}

TEST_F(RenderingApiTest, FrustumPlanesOfACameraAreThoseOfProjectionTimesWorldToCamera)
{
    KestoEngine::GameObject* holder = NewGameObject("Eye");
    holder->get_transform()->set_position(KestoEngine::Vector3(1, 2, -5));
    auto* camera = holder->AddComponent<KestoEngine::Camera>();
    ASSERT_NE(camera, nullptr);
    camera->set_fieldOfView(50.0f);

    lintra::ArrayOf<KestoEngine::Plane>* planes = KestoEngine::GeometryUtility::CalculateFrustumPlanes(camera);
    ASSERT_EQ(planes->Length(), 6);
    const KestoEngine::Matrix4x4 product = camera->get_projectionMatrix() * camera->get_worldToCameraMatrix();
    Matrix4x4f matrix;
    static_assert(sizeof(matrix) == sizeof(product));
    std::memcpy(&matrix[0], &product, sizeof(matrix));
    ::Plane expected[6];
    ExtractProjectionPlanes(matrix, expected);
    for (int i = 0; i < 6; ++i)
    {
        const KestoEngine::Plane& plane = planes->Elements()[i];
        EXPECT_FLOAT_EQ(plane.m_Normal.x, expected[i].normal.x) << i;
        EXPECT_FLOAT_EQ(plane.m_Normal.z, expected[i].normal.z) << i;
        EXPECT_FLOAT_EQ(plane.m_Distance, expected[i].distance) << i;
    }
    // The camera's own position is inside; a box far behind it is not.
    KestoEngine::Bounds inside, behind;
    inside.m_Center = KestoEngine::Vector3(1, 2, 0);
    inside.m_Extents = KestoEngine::Vector3(0.5f, 0.5f, 0.5f);
    behind.m_Center = KestoEngine::Vector3(1, 2, -50);
    behind.m_Extents = inside.m_Extents;
    EXPECT_TRUE(KestoEngine::GeometryUtility::TestPlanesAABB(planes, inside));
    EXPECT_FALSE(KestoEngine::GeometryUtility::TestPlanesAABB(planes, behind));
}

TEST(BoneWeightScript, EqualityToleratesTinyWeightDifferencesThatEqualsRejects)
{
    KestoEngine::BoneWeight a;
    a.set_weight0(0.5f);
    a.set_weight1(0.25f);
    a.set_boneIndex0(3);
    a.set_boneIndex1(-7);
    KestoEngine::BoneWeight b = a;
    b.set_weight1(0.25f + 2e-6f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.ExactlyEquals(b));
    EXPECT_FALSE(a.Equals(lintra::BoxValue(b)));
    EXPECT_TRUE(a.Equals(lintra::BoxValue(a)));
    EXPECT_FALSE(a.Equals(nullptr));
    b = a;
    b.set_boneIndex2(1);
    EXPECT_FALSE(a == b);

    // A float's bits shifted left as the managed int shift does: the high bits fall off.
    const auto shiftedBits = [](float value, int shift) {
        return static_cast<int32_t>(std::bit_cast<uint32_t>(value) << shift);
    };
    EXPECT_EQ(a.GetHashCode(), 3 ^ (-7 << 2) ^ (0 >> 2) ^ (0 >> 1) ^ shiftedBits(0.5f, 5) ^ shiftedBits(0.25f, 4));
}
} // namespace RenderingApiTests
