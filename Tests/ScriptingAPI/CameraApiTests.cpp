#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Plane.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <string>
#include <vector>

namespace CameraApiTests
{
namespace
{
constexpr uint16_t kMainCameraTag = 5;

class CameraApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        if (!HasLightManager())
            CreateLightManager();
    }

    // A camera on a new game object, optionally tagged "MainCamera".
    KestoEngine::Camera* NewCamera(const char* name, float depth, bool tagged = false)
    {
        KestoEngine::GameObject* gameObject = NewGameObject(name);
        if (tagged)
        {
            // The tag counts from the object's next activation.
            ScriptingObjectToGameObject(gameObject)->SetTag(kMainCameraTag);
            gameObject->SetActive(false);
            gameObject->SetActive(true);
        }
        auto* camera = gameObject->AddComponent<KestoEngine::Camera>();
        camera->set_depth(depth);
        return camera;
    }

    static std::vector<std::string> Names(lintra::ArrayOf<KestoEngine::Camera*>* cameras)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < cameras->Length(); ++i)
        {
            KestoEngine::Camera* camera = cameras->At(i);
            names.push_back(camera != nullptr ? Utf8(camera->get_gameObject()->get_name()) : "null");
        }
        return names;
    }

    static lintra::ArrayOf<KestoEngine::Camera*>* NewCameraArray(int32_t length)
    {
        return lintra::NewArrayOf<KestoEngine::Camera*>(lintra::ClassOf<KestoEngine::Camera*>(), length);
    }

    KestoEngine::Material* NewMaterial(const char* name)
    {
        ::Material* material = m_Objects.Make<::Material>();
        material->SetName(name);
        return static_cast<KestoEngine::Material*>(GetOrCreateScriptingWrapper(material));
    }

    MadeObjects m_Objects;
};

TEST_F(CameraApiTest, TheMainCameraIsTheEnabledCameraOfTheFirstActiveTaggedObject)
{
    // The active tagged list starts with the object activated last.
    KestoEngine::Camera* older = NewCamera("Older", 0.0f, true);
    KestoEngine::Camera* newer = NewCamera("Newer", 0.0f, true);
    NewCamera("Untagged", 0.0f);
    KestoEngine::Camera* disabled = NewCamera("Disabled", 0.0f, true);
    disabled->set_enabled(false);
    EXPECT_EQ(KestoEngine::Camera::get_main(), newer);
    newer->get_gameObject()->SetActive(false);
    EXPECT_EQ(KestoEngine::Camera::get_main(), older);
    older->set_enabled(false);
    EXPECT_EQ(KestoEngine::Camera::get_main(), nullptr);
}

TEST_F(CameraApiTest, AllCamerasListsScreenCamerasThenTextureCamerasInDepthOrder)
{
    KestoEngine::Camera* deep = NewCamera("Deep", 2.0f);
    NewCamera("Shallow", 1.0f);
    KestoEngine::Camera* toTexture = NewCamera("To texture", 0.0f);
    Object* texture = ClassRegistry::CreateObject(84, 0, kMemBaseObject, ObjectCreationMode::Default);
    m_Objects.Adopt(texture);
    ScriptingObjectToCamera(toTexture)->SetTargetTexture(texture->GetInstanceID());
    toTexture->set_enabled(false);
    toTexture->set_enabled(true);

    EXPECT_EQ(KestoEngine::Camera::get_allCamerasCount(), 3);
    EXPECT_EQ(Names(KestoEngine::Camera::get_allCameras()),
              (std::vector<std::string>{"Shallow", "Deep", "To texture"}));
    deep->set_depth(0.5f);
    EXPECT_EQ(Names(KestoEngine::Camera::get_allCameras()),
              (std::vector<std::string>{"Deep", "Shallow", "To texture"}));

    // GetAllCameras: a null array, one too short (left untouched), and one longer than needed.
    const RaisedException null = CatchRaise([] { KestoEngine::Camera::GetAllCameras(nullptr); });
    EXPECT_EQ(null.className, "System.NullReferenceException");
    EXPECT_EQ(null.message, "(null)");
    lintra::ArrayOf<KestoEngine::Camera*>* shortArray = NewCameraArray(2);
    shortArray->At(0) = deep;
    const RaisedException tooShort = CatchRaise([&] { KestoEngine::Camera::GetAllCameras(shortArray); });
    EXPECT_EQ(tooShort.className, "System.ArgumentException");
    EXPECT_EQ(tooShort.message, "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                                "Camera.allCamerasCount to get the needed size.");
    EXPECT_EQ(Names(shortArray), (std::vector<std::string>{"Deep", "null"}));
    lintra::ArrayOf<KestoEngine::Camera*>* longArray = NewCameraArray(5);
    longArray->At(4) = deep;
    EXPECT_EQ(KestoEngine::Camera::GetAllCameras(longArray), 3);
    EXPECT_EQ(Names(longArray), (std::vector<std::string>{"Deep", "Shallow", "To texture", "null", "null"}));
}

TEST_F(CameraApiTest, CameraMembersReachTheEngineCamera)
{
    KestoEngine::Camera* camera = NewCamera("Camera", 0.0f);
    ::Camera* native = ScriptingObjectToCamera(camera);
    EXPECT_FALSE(camera->get_isOrthoGraphic());
    native->SetOrthographic(true);
    EXPECT_TRUE(camera->get_orthographic());
    EXPECT_TRUE(camera->get_isOrthoGraphic());

    camera->set_fieldOfView(45.0f);
    camera->set_orthographicSize(3.0f);
    camera->set_rect(KestoEngine::Rect(0.25f, 0.0f, 0.5f, 1.0f));
    camera->set_clearFlags(KestoEngine::CameraClearFlags::Depth);
    camera->set_renderingPath(KestoEngine::RenderingPath::VertexLit);
    camera->set_cullingMask(0x70);
    EXPECT_EQ(native->GetFov(), 45.0f);
    EXPECT_EQ(camera->get_fieldOfView(), 45.0f);
    EXPECT_EQ(camera->get_orthographicSize(), 3.0f);
    EXPECT_EQ(camera->get_rect().m_XMin, 0.25f);
    EXPECT_EQ(camera->get_rect().m_Width, 0.5f);
    EXPECT_EQ(camera->get_clearFlags(), KestoEngine::CameraClearFlags::Depth);
    EXPECT_EQ(native->GetRenderingPathSetting(), 0);
    EXPECT_EQ(camera->get_cullingMask(), 0x70);

    // A point in front of the camera comes back from the viewport unchanged.
    native->SetOrthographic(false);
    const KestoEngine::Vector3 world(0.5f, -0.25f, 7.0f);
    const KestoEngine::Vector3 viewport = camera->WorldToViewportPoint(world);
    const KestoEngine::Vector3 back = camera->ViewportToWorldPoint(viewport);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);

    // A destroyed camera's members raise a null reference.
    DestroyObjectChecked(native, true);
    EXPECT_EQ(CatchRaise([&] { camera->get_fieldOfView(); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchRaise([&] { camera->set_depth(1.0f); }).className, "System.NullReferenceException");
}

TEST_F(CameraApiTest, LightAndRendererGettersAnswerTheirOwnClasses)
{
    KestoEngine::GameObject* lamp = NewGameObject("Lamp");
    lamp->AddComponent(Text("Light"));
    KestoEngine::Light* light = lamp->get_light();
    ASSERT_NE(light, nullptr);
    light->set_intensity(9.0f);
    EXPECT_EQ(light->get_intensity(), 8.0f);
    EXPECT_EQ(ScriptingObjectToLight(light)->GetIntensity(), 8.0f);

    KestoEngine::GameObject* line = NewGameObject("Line");
    line->AddComponent(Text("LineRenderer"));
    KestoEngine::Renderer* renderer = line->get_renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(line->get_transform()->get_renderer(), renderer);
    auto* lineRenderer = lintra::As<KestoEngine::LineRenderer>(renderer);
    ASSERT_NE(lineRenderer, nullptr);
    lineRenderer->SetColors(KestoEngine::Color(0.3f, 1.5f, 0.5f, -1.0f), KestoEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    const LineParameters& stored = ScriptingObjectToLineRenderer(lineRenderer)->GetParameters();
    EXPECT_EQ(stored.startColor.r, 77);
    EXPECT_EQ(stored.startColor.g, 255);
    EXPECT_EQ(stored.startColor.b, 128);
    EXPECT_EQ(stored.startColor.a, 0);
    EXPECT_EQ(stored.endColor.a, 255);

    renderer->set_enabled(false);
    EXPECT_FALSE(renderer->get_enabled());
}

TEST_F(CameraApiTest, RendererMaterialsThroughScripts)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Lined");
    gameObject->AddComponent(Text("LineRenderer"));
    KestoEngine::Renderer* renderer = gameObject->get_renderer();
    ::Renderer* native = ScriptingObjectToRenderer(renderer);
    KestoEngine::Material* first = NewMaterial("First");
    KestoEngine::Material* second = NewMaterial("Second");

    // No slots: setting the material makes one.
    native->SetMaterialCount(0);
    renderer->set_material(first);
    ASSERT_EQ(native->GetMaterialCount(), 1);
    EXPECT_EQ(native->GetMaterials()[0].GetInstanceID(), ScriptingObjectToInstanceID(first));

    // Three slots stay three; slot 0 is replaced.
    auto* three = lintra::NewArrayOf<KestoEngine::Material*>(lintra::ClassOf<KestoEngine::Material*>(), 3);
    three->At(0) = first;
    three->At(1) = nullptr;
    three->At(2) = second;
    renderer->set_sharedMaterials(three);
    ASSERT_EQ(native->GetMaterialCount(), 3);
    EXPECT_EQ(native->GetMaterials()[1].GetInstanceID(), 0) << "a missing material stores none";
    renderer->set_material(second);
    ASSERT_EQ(native->GetMaterialCount(), 3);
    EXPECT_EQ(native->GetMaterials()[0].GetInstanceID(), ScriptingObjectToInstanceID(second));
    EXPECT_EQ(native->GetMaterials()[2].GetInstanceID(), ScriptingObjectToInstanceID(second));

    lintra::ArrayOf<KestoEngine::Material*>* materials = renderer->get_materials();
    ASSERT_EQ(materials->Length(), 3);
    ASSERT_NE(materials->At(0), nullptr);
    EXPECT_EQ(Utf8(materials->At(0)->get_name()), "Second (Instance)");
    EXPECT_EQ(renderer->get_material(), materials->At(0)) << "the same instance on later reads";

    const RaisedException null = CatchRaise([&] { renderer->set_sharedMaterials(nullptr); });
    EXPECT_EQ(null.className, "System.NullReferenceException");
    EXPECT_EQ(native->GetMaterialCount(), 3);
}

TEST_F(CameraApiTest, GeometryUtilityAndGizmoCalls)
{
    using ExtractPlanes = void (*)(lintra::Array*, const KestoEngine::Matrix4x4*);
    auto extract = reinterpret_cast<ExtractPlanes>(const_cast<void*>(lintra::runtime_resolve_internal_call(
        "KestoEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(KestoEngine.Plane[],KestoEngine.Matrix4x4&)")));
    ASSERT_NE(extract, nullptr);
    KestoEngine::Matrix4x4 identity = KestoEngine::Matrix4x4::get_identity();

    auto* shortPlanes = lintra::NewArrayOf<KestoEngine::Plane>(lintra::ClassOf<KestoEngine::Plane>(), 5);
    const RaisedException raised = CatchRaise([&] { extract(shortPlanes, &identity); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(shortPlanes->At(i).m_Distance, 0.0f) << "nothing is written";

    auto* planes = lintra::NewArrayOf<KestoEngine::Plane>(lintra::ClassOf<KestoEngine::Plane>(), 7);
    extract(planes, &identity);
    // The identity's clip box: left x >= -1, right x <= 1, ...
    EXPECT_EQ(planes->At(0).m_Normal.x, 1.0f);
    EXPECT_EQ(planes->At(0).m_Distance, 1.0f);
    EXPECT_EQ(planes->At(1).m_Normal.x, -1.0f);
    EXPECT_EQ(planes->At(6).m_Distance, 0.0f);

    using TestPlanes = int32_t (*)(lintra::Array*, const KestoEngine::Bounds*);
    auto test = reinterpret_cast<TestPlanes>(const_cast<void*>(lintra::runtime_resolve_internal_call(
        "KestoEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB(KestoEngine.Plane[],KestoEngine.Bounds&)")));
    ASSERT_NE(test, nullptr);
    const KestoEngine::Bounds inside(KestoEngine::Vector3(0.5f, 0.0f, 0.0f), KestoEngine::Vector3(0.5f, 0.5f, 0.5f));
    const KestoEngine::Bounds outside(KestoEngine::Vector3(3.0f, 0.0f, 0.0f), KestoEngine::Vector3(0.5f, 0.5f, 0.5f));
    auto* six = lintra::NewArrayOf<KestoEngine::Plane>(lintra::ClassOf<KestoEngine::Plane>(), 6);
    extract(six, &identity);
    EXPECT_EQ(test(six, &inside), 1);
    EXPECT_EQ(test(six, &outside), 0);

    using GetColor = void (*)(KestoEngine::Color*);
    using SetColor = void (*)(const KestoEngine::Color*);
    auto getColor = reinterpret_cast<GetColor>(
        const_cast<void*>(lintra::runtime_resolve_internal_call("KestoEngine.Gizmos::INTERNAL_get_color(KestoEngine.Color&)")));
    auto setColor = reinterpret_cast<SetColor>(
        const_cast<void*>(lintra::runtime_resolve_internal_call("KestoEngine.Gizmos::INTERNAL_set_color(KestoEngine.Color&)")));
    ASSERT_NE(getColor, nullptr);
    ASSERT_NE(setColor, nullptr);
    const KestoEngine::Color red(1.0f, 0.0f, 0.0f, 0.5f);
    setColor(&red);
    KestoEngine::Color color;
    getColor(&color);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.a, 1.0f);
}
} // namespace
} // namespace CameraApiTests
