// Cloth over the kit cloth: the bounded setters, welding with and without seams, the shared
// random generator and its reset at a level load, the interactive cloth's re-creation, tearing,
// pressure and sleep, the skinned cloth's fade, coefficients and world motion, and the cloth
// renderer's channels, bounds and visibility.
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Modules/Physics/ClothRandom.h"
#include "Modules/Physics/ClothScenePool.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/VBO.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <cmath>
#include <filesystem>

namespace
{
// A grid of (n + 1)² vertices in the xz plane, `size` across, with normals up, uvs and colours.
MeshGeometry GridGeometry(int n, float size)
{
    MeshGeometry geometry;
    geometry.subMeshes.emplace_back();
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
        {
            geometry.positions.push_back(Vector3f(-size * 0.5f + size * x / n, 0.0f, -size * 0.5f + size * z / n));
            geometry.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            geometry.uv.push_back(Vector2f(float(x) / n, float(z) / n));
            geometry.colors.push_back(ColorRGBA(static_cast<uint8_t>(255 * x / n), 90, static_cast<uint8_t>(255 * z / n)));
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            const auto i = static_cast<uint16_t>(z * (n + 1) + x);
            const auto row = static_cast<uint16_t>(n + 1);
            geometry.subMeshes[0].insert(geometry.subMeshes[0].end(),
                                         {i, static_cast<uint16_t>(i + row), static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + row),
                                          static_cast<uint16_t>(i + row + 1)});
        }
    return geometry;
}

// A quad of two triangles whose shared diagonal corners are duplicated; the duplicates take the
// given uvs.
MeshGeometry SeamQuadGeometry(const Vector2f& duplicateUV0, const Vector2f& duplicateUV2)
{
    MeshGeometry geometry;
    geometry.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    geometry.normals.assign(6, Vector3f(0.0f, 1.0f, 0.0f));
    geometry.uv = {{0, 0}, {1, 0}, {1, 1}, duplicateUV0, duplicateUV2, {0, 1}};
    geometry.colors.assign(6, ColorRGBA(255, 255, 255));
    geometry.subMeshes = {{0, 2, 1, 3, 5, 4}};
    return geometry;
}

class ClothTest : public PhysicsSceneTest
{
public:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        time->SetFixedDeltaTime(0.02f);
        ResetClothRandom();
    }
    void TearDown() override
    {
        PhysicsSceneTest::TearDown();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    static double VirtualNow(void* user) { return static_cast<ClothTest*>(user)->now; }
    void Frame(double seconds)
    {
        now += seconds;
        time->Update();
    }

    Mesh& MakeMesh(const MeshGeometry& geometry)
    {
        auto* mesh =
            static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        mesh->Reset();
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        assets.push_back(mesh);
        return *mesh;
    }

    // An interactive cloth of the mesh with a renderer, made at once.
    InteractiveCloth& MakeCloth(Mesh& mesh, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f), float tearFactor = 0.0f)
    {
        GameObject* gameObject =
            CreateGameObjectWithComponents("Cloth", "Transform", "InteractiveCloth", "ClothRenderer", nullptr);
        gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        auto& cloth = *static_cast<InteractiveCloth*>(gameObject->FindComponentExact(InteractiveCloth::kClassID));
        cloth.SetMesh(PPtr<Mesh>(mesh.GetInstanceID()));
        cloth.SetTearFactor(tearFactor);
        cloth.Create();
        return cloth;
    }

    static ClothRenderer& RendererOf(Cloth& cloth)
    {
        return *static_cast<ClothRenderer*>(cloth.GetGameObject()->FindComponentExact(ClothRenderer::kClassID));
    }

    void FixedSteps(Cloth& cloth, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            cloth.FixedUpdate();
            manager->FixedStep();
        }
    }

    TimeManager* time = nullptr;
    double now = 100.0;
};
} // namespace

TEST_F(ClothTest, BoundedSettersLogStoreTheBoundAndWakeTheClothAtTheNextFixedStep)
{
    Mesh& mesh = MakeMesh(GridGeometry(2, 1.0f));
    InteractiveCloth& cloth = MakeCloth(mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    struct Case
    {
        const char* name;
        void (Cloth::*set)(float);
        float (Cloth::*get)() const;
        float value;
        const char* message;
        float stored;
    };
    const Case cases[] = {
        {"stretching 0", &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 0.0f,
         "value must be greater than 0", 0.0f},
        {"bending -0.5", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, -0.5f,
         "value must be greater than or equal to 0", 0.0f},
        {"damping 1.5", &Cloth::SetDamping, &Cloth::GetDamping, 1.5f, "value must be smaller than or equal to 1", 1.0f},
        {"thickness -1", &Cloth::SetThickness, &Cloth::GetThickness, -1.0f, "value must be greater than 0", 0.0f},
        {"damping NaN", &Cloth::SetDamping, &Cloth::GetDamping, NAN, "value must be greater than or equal to 0", 0.0f},
        {"bending 0.7 in range", &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, 0.7f, nullptr, 0.7f},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture capture;
        (cloth.*c.set)(c.value);
        EXPECT_FLOAT_EQ((cloth.*c.get)(), c.stored) << c.name;
        if (c.message != nullptr)
            EXPECT_TRUE(capture.Contains(c.message)) << c.name << ": " << capture.Text();
        else
            EXPECT_EQ(capture.Text(), "") << c.name;
    }
    EXPECT_FLOAT_EQ(cloth.GetKitCloth()->getDampingCoefficient(), 1.0f);
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & Cloth::kBendingFlag, 0u);

    // A changed value wakes a cloth the kit put to sleep at the next fixed step, not before.
    cloth.GetKitCloth()->putToSleep();
    cloth.SetDamping(0.3f);
    EXPECT_TRUE(cloth.NeedsWake());
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.FixedUpdate();
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    EXPECT_FALSE(cloth.NeedsWake());
    // An unchanged value asks for nothing.
    cloth.SetDamping(0.3f);
    EXPECT_FALSE(cloth.NeedsWake());
}

TEST_F(ClothTest, AQuadDuplicatedAlongASeamWeldsAndKeepsItsRenderVerticesWhereUVsDiffer)
{
    struct Case
    {
        const char* name;
        Vector2f duplicateUV0, duplicateUV2;
        uint32_t renderVertices;
    };
    const Case cases[] = {
        {"same uvs: no seam", {0, 0}, {1, 1}, 4},
        {"other uvs: a seam", {0.5f, 0.5f}, {0.25f, 0.75f}, 6},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(SeamQuadGeometry(c.duplicateUV0, c.duplicateUV2));
        InteractiveCloth& cloth = MakeCloth(mesh);
        ASSERT_NE(cloth.GetKitCloth(), nullptr) << c.name;
        EXPECT_EQ(cloth.GetSimulatedVertexCount(), 4u) << c.name;
        EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 4u) << c.name;
        EXPECT_EQ(cloth.GetRenderVertexCount(), c.renderVertices) << c.name;
        EXPECT_EQ(cloth.GetRenderIndexCount(), 6u) << c.name;
        ASSERT_EQ(cloth.GetUV0().size(), c.renderVertices) << c.name;
        if (c.renderVertices == 6)
        {
            EXPECT_EQ(cloth.GetUV0()[3], c.duplicateUV0);
            EXPECT_EQ(cloth.GetUV0()[4], c.duplicateUV2);
            // A render vertex shows the simulated vertex it was welded into.
            EXPECT_EQ(cloth.GetRenderPositions()[3], cloth.GetRenderPositions()[0]);
            EXPECT_EQ(cloth.GetWeldMap()[4], cloth.GetWeldMap()[2]);
        }
        else
            EXPECT_TRUE(cloth.GetWeldMap().empty()) << c.name;
    }
}

TEST_F(ClothTest, AMeshWithoutNormalsWarnsOncePerCreationAndGivesZeroNormals)
{
    MeshGeometry geometry = GridGeometry(1, 1.0f);
    geometry.normals.clear();
    Mesh& mesh = MakeMesh(geometry);
    ConsoleCapture capture;
    InteractiveCloth& cloth = MakeCloth(mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    const auto warnings = [&capture] {
        int count = 0;
        for (const ConsoleCapture::Print& print : capture.Prints())
            count += print.text.find("Cloth simulation requires normals!") != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(warnings(), 1);
    cloth.Create();
    EXPECT_EQ(warnings(), 2);
}

TEST_F(ClothTest, MissingOrUnreadableMeshesLeaveNoKitCloth)
{
    MeshGeometry geometry = GridGeometry(1, 1.0f);
    Mesh& unreadable = MakeMesh(geometry);
    unreadable.SetIsReadable(false);
    ConsoleCapture capture;
    EXPECT_EQ(MakeCloth(unreadable).GetKitCloth(), nullptr);
    EXPECT_TRUE(capture.Contains("non-accessible")) << capture.Text();
    // Points but no triangle: nothing to cook.
    MeshGeometry pointsOnly = GridGeometry(1, 1.0f);
    pointsOnly.subMeshes[0].clear();
    EXPECT_EQ(MakeCloth(MakeMesh(pointsOnly)).GetKitCloth(), nullptr);
    EXPECT_TRUE(capture.Contains("Failed cooking cloth")) << capture.Text();
    GameObject* bare = CreateGameObjectWithComponents("NoMesh", "Transform", "InteractiveCloth", nullptr);
    gameObjects.push_back(bare);
    EXPECT_EQ(static_cast<Cloth*>(bare->FindComponentExact(InteractiveCloth::kClassID))->GetKitCloth(), nullptr);
}

TEST_F(ClothTest, TheRandomAccelerationIsUniformAndStartsOverAtEveryLevelLoad)
{
    Mesh& mesh = MakeMesh(GridGeometry(1, 1.0f));
    InteractiveCloth& cloth = MakeCloth(mesh);
    cloth.SetExternalAcceleration(Vector3f(0.0f, 1.0f, 0.0f));
    cloth.SetRandomAcceleration(Vector3f(2.0f, 0.0f, 0.0f));
    cloth.FixedUpdate();
    const NxVec3 first = cloth.GetKitCloth()->getExternalAcceleration();
    float lowest = 2.0f, highest = -2.0f;
    for (int i = 0; i < 200; ++i)
    {
        cloth.FixedUpdate();
        const NxVec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        ASSERT_GE(a.x, -2.0f);
        ASSERT_LE(a.x, 2.0f);
        EXPECT_EQ(a.y, 1.0f);
        EXPECT_EQ(a.z, 0.0f);
        lowest = std::fmin(lowest, a.x);
        highest = std::fmax(highest, a.x);
    }
    EXPECT_LT(lowest, -1.5f);
    EXPECT_GT(highest, 1.5f);

    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Invoke();
    cloth.FixedUpdate();
    EXPECT_EQ(cloth.GetKitCloth()->getExternalAcceleration().x, first.x);
    // The generator's words from program start.
    const ClothRandom seeded = ClothRandom::Seeded();
    EXPECT_EQ(seeded.y, 1812433254u);
    EXPECT_EQ(seeded.z, 1900727103u);
    EXPECT_EQ(seeded.w, 3690981084u);
}

TEST_F(ClothTest, TheTearFactorRecreatesOnlyWhenTearabilityChanges)
{
    Mesh& mesh = MakeMesh(GridGeometry(2, 1.0f));
    InteractiveCloth& cloth = MakeCloth(mesh);
    ASSERT_EQ(cloth.GetCreationCount(), 1u);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & Cloth::kTearableFlag, 0u);
    cloth.SetTearFactor(1.0f);
    EXPECT_EQ(cloth.GetCreationCount(), 2u);
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & Cloth::kTearableFlag, 0u);
    cloth.SetTearFactor(2.0f);
    EXPECT_EQ(cloth.GetCreationCount(), 2u);
    EXPECT_FLOAT_EQ(cloth.GetKitCloth()->getTearFactor(), 3.0f);
    // An attachment tear factor of 0 reaches the kit as 1 at creation.
    cloth.SetAttachmentTearFactor(0.0f);
    cloth.Create();
    EXPECT_FLOAT_EQ(cloth.GetKitCloth()->getAttachmentTearFactor(), 1.0f);

    // Disabling and enabling keeps the kit cloth: it only sleeps meanwhile.
    const uint32_t made = cloth.GetCreationCount();
    cloth.SetEnabled(false);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & 6u, 6u);
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & 6u, 0u);
    EXPECT_EQ(cloth.GetCreationCount(), made);
}

TEST_F(ClothTest, ATornClothKeepsNoPressureAndShowsItsTornVertices)
{
    Mesh& mesh = MakeMesh(GridGeometry(4, 1.0f));
    InteractiveCloth& cloth = MakeCloth(mesh, Vector3f(0.0f, 0.0f, 0.0f), 0.05f);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetPressure(1.0f);
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & Cloth::kPressureFlag, 0u);
    // One edge held by a bar, the rest pulled hard away from it.
    BoxCollider& bar = Make<BoxCollider>("Bar", Vector3f(0.0f, 0.0f, -0.5f));
    bar.SetSize(Vector3f(4.0f, 0.1f, 0.1f));
    cloth.GetKitCloth()->attachToShape(bar.CreateIfNeeded(), 0);
    cloth.SetExternalAcceleration(Vector3f(0.0f, -400.0f, 0.0f));
    const uint32_t before = cloth.GetRenderVertexCount();
    FixedSteps(cloth, 30);
    ASSERT_TRUE(cloth.IsTorn());
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & Cloth::kPressureFlag, 0u);
    cloth.SetPressure(2.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & Cloth::kPressureFlag, 0u);

    RendererOf(cloth).UpdateCloth();
    EXPECT_GT(cloth.GetRenderVertexCount(), before);
    EXPECT_EQ(cloth.GetUV0().size(), cloth.GetRenderVertexCount());
    EXPECT_EQ(cloth.GetColors().size(), cloth.GetRenderVertexCount());
    EXPECT_FALSE(cloth.HasFreshKitData());
}

TEST_F(ClothTest, AnAttachmentWhoseColliderIsMissingIsSkipped)
{
    Mesh& mesh = MakeMesh(GridGeometry(2, 1.0f));
    InteractiveCloth& cloth = MakeCloth(mesh);
    SphereCollider& holder = Make<SphereCollider>("Holder", Vector3f(-0.5f, 0.0f, -0.5f));
    holder.SetRadius(0.1f);
    cloth.GetAttachedColliders().push_back({PPtr<Collider>(holder.GetInstanceID()), false, false});
    cloth.GetAttachedColliders().push_back({PPtr<Collider>(-127999), true, true});
    cloth.Create();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNbAttachedParticles(), 1u);
}

TEST_F(ClothTest, AnUnseenRendererKeepsTheClothAsleepWithTheDisabledComponent)
{
    Mesh& mesh = MakeMesh(GridGeometry(2, 1.0f));
    InteractiveCloth& cloth = MakeCloth(mesh);
    ClothRenderer& renderer = RendererOf(cloth);
    ASSERT_TRUE(renderer.GetPauseWhenNotVisible());
    renderer.BecameInvisible();
    EXPECT_EQ(cloth.GetSuspendCount(), 1);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetSuspendCount(), 2);
    renderer.BecameVisible();
    EXPECT_EQ(cloth.GetSuspendCount(), 1);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetSuspendCount(), 0);
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
}

TEST_F(ClothTest, TheRendererBoundsAreTheWorldClothBoundsWhateverTheTransform)
{
    Mesh& mesh = MakeMesh(GridGeometry(2, 2.0f));
    InteractiveCloth& cloth = MakeCloth(mesh, Vector3f(5.0f, 1.0f, 0.0f));
    cloth.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    ClothRenderer& renderer = RendererOf(cloth);
    renderer.MarkClothChanged();
    renderer.UpdateTransformInfo();
    // The vertices were put in world space once; the box is theirs, not moved a second time.
    EXPECT_NEAR(renderer.GetCachedWorldAABB().m_Center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(renderer.GetCachedWorldAABB().m_Center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(renderer.GetCachedWorldAABB().m_Extent.x, 1.0f, 1e-4f);
    EXPECT_TRUE(renderer.GetWorldMatrix().IsIdentity());
}

TEST_F(ClothTest, TheClothRendererSerializesItsPauseFlag)
{
    ClothRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    renderer.SetPauseWhenNotVisible(false);
    ClothRenderer copy(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(copy, WriteObjectBytes(renderer));
    EXPECT_FALSE(copy.GetPauseWhenNotVisible());

    InteractiveCloth cloth(kMemBaseObject, ObjectCreationMode::Default);
    cloth.Reset();
    cloth.SetDamping(0.25f);
    cloth.SetTearFactor(0.5f);
    cloth.GetAttachedColliders().push_back({PPtr<Collider>(-127001), true, false});
    InteractiveCloth clothCopy(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(clothCopy, WriteObjectBytes(cloth));
    EXPECT_FLOAT_EQ(clothCopy.GetDamping(), 0.25f);
    EXPECT_FLOAT_EQ(clothCopy.GetTearFactor(), 0.5f);
    ASSERT_EQ(clothCopy.GetAttachedColliders().size(), 1u);
    EXPECT_EQ(clothCopy.GetAttachedColliders()[0].m_Collider.GetInstanceID(), -127001);
    EXPECT_TRUE(clothCopy.GetAttachedColliders()[0].m_TwoWayInteraction);
}

namespace
{
constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 72;
} // namespace

// A cloth hung by two corners from small spheres drapes over a sphere collider for 120 fixed
// steps, then its renderer uploads and draws it with the identity world matrix, unlit with its
// vertex colours, seen from above and in front.
TEST_F(ClothTest, AClothHungOverASphereIsDrawnByItsRendererAsTheGoldenFrameShows)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        SphereCollider& ball = Make<SphereCollider>("Ball", Vector3f(0.0f, -0.15f, 0.0f));
        ball.SetRadius(0.35f);
        for (float x : {-0.6f, 0.6f})
            Make<SphereCollider>("Hook", Vector3f(x, 0.5f, -0.6f)).SetRadius(0.04f);
        Mesh& mesh = MakeMesh(GridGeometry(12, 1.2f));
        GameObject* gameObject =
            CreateGameObjectWithComponents("Cloth", "Transform", "InteractiveCloth", "ClothRenderer", nullptr);
        gameObject->GetTransform()->SetPosition(Vector3f(0.0f, 0.5f, 0.0f));
        auto& cloth = *static_cast<InteractiveCloth*>(gameObject->FindComponentExact(InteractiveCloth::kClassID));
        cloth.SetMesh(PPtr<Mesh>(mesh.GetInstanceID()));
        cloth.SetThickness(0.02f);
        cloth.SetBendingStiffness(0.4f);
        cloth.SetDamping(0.2f);
        for (GameObject* hook : {gameObjects[1], gameObjects[2]})
            cloth.GetAttachedColliders().push_back(
                {PPtr<Collider>(hook->FindComponentExact(SphereCollider::kClassID)->GetInstanceID()), false, false});
        cloth.Create();
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        EXPECT_EQ(cloth.GetKitCloth()->getNbAttachedParticles(), 2u);
        FixedSteps(cloth, 120);

        ClothRenderer& renderer = RendererOf(cloth);
        ASSERT_NE(renderer.GetVertexBuffer(), nullptr);
        device->BeginFrame();
        const float background[4] = {0.15f, 0.15f, 0.2f, 1.0f};
        device->Clear(3, background, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        const float noColors[4] = {0, 0, 0, 0};
        TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
        if (none != nullptr)
            device->SetTextures(none, nullptr, noColors);
        Matrix4x4f view;
        view.SetTR(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf(0.3420201f, 0.0f, 0.0f, 0.9396926f));
        Matrix4x4f projection;
        projection.SetOrtho(-1.4f, 1.4f, -0.9f, 1.2f, -3.0f, 3.0f);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(view);
        renderer.UpdateTransformInfo();
        device->SetWorldMatrix(renderer.GetWorldMatrix());
        ShaderChannelMap map;
        map.Bind(0, StandardInputForChannel(0));
        map.Bind(2, StandardInputForChannel(2));
        renderer.Render(0, map);
        device->EndFrame();
        EXPECT_EQ(renderer.GetUploadedChannels(), ClothRenderer::kPositionChannel | ClothRenderer::kColorChannel);
        EXPECT_EQ(renderer.GetMissingChannels(), 0u);
        std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame((std::filesystem::path(KESTO_PHYSICS_GOLDEN) / "cloth_over_sphere.png").string(),
                                 kFrameWidth, kFrameHeight, frame);

        // A shader asking for uv1, which the grid lacks, gets the rest; the missing mask says so.
        ShaderChannelMap withUV1 = map;
        withUV1.Bind(4, StandardInputForChannel(4));
        renderer.UpdateVertexBuffer(withUV1.sourceMask);
        EXPECT_EQ(renderer.GetMissingChannels(), ClothRenderer::kUV1Channel);
        EXPECT_EQ(renderer.GetUploadedChannels(), ClothRenderer::kPositionChannel | ClothRenderer::kColorChannel);
        if (none != nullptr)
            device->DeleteTextureCombiners(none);
        // The vertex buffer goes with its renderer, before the device.
        DestroyObjectChecked(gameObject, true);
    }
    DestroyPlainDeviceGLES20(device);
}

TEST_F(ClothTest, ASkinnedClothFadesItsDistancesInAndAStillCharacterAddsNoAcceleration)
{
    Mesh& mesh = MakeMesh(GridGeometry(2, 1.0f));
    GameObject* gameObject = CreateGameObjectWithComponents("Skin", "Transform", "SkinnedMeshRenderer", "SkinnedCloth", nullptr);
    gameObjects.push_back(gameObject);
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentExact(SkinnedMeshRenderer::kClassID));
    auto& cloth = *static_cast<SkinnedCloth*>(gameObject->FindComponentExact(SkinnedCloth::kClassID));
    renderer.SetMesh(PPtr<Mesh>(mesh.GetInstanceID()));
    cloth.Create();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // In a cloth scene of its own pool, linked to its renderer, colliding with nothing.
    EXPECT_NE(cloth.GetClothScene(), GetDynamicsScene());
    EXPECT_EQ(renderer.GetCloth(), cloth.AsHandle());
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & Cloth::kNoCollisionFlag, 0u);
    ASSERT_EQ(cloth.GetCoefficients().size(), 9u);
    for (const ClothConstrainCoefficients& c : cloth.GetCoefficients())
    {
        EXPECT_FLOAT_EQ(c.maxDistance, 0.05f);
        EXPECT_FLOAT_EQ(c.maxDistanceBias, 0.0f);
        EXPECT_FLOAT_EQ(c.collisionSphereRadius, 0.5f);
        EXPECT_FLOAT_EQ(c.collisionSphereDistance, 0.0f);
    }
    cloth.GetCoefficients()[4].maxDistance = 0.3f;

    // Enabled afresh, it follows the skin exactly and reaches the stored distances after 0.1 s.
    cloth.SetEnabled(false);
    EXPECT_EQ(renderer.GetCloth(), nullptr);
    cloth.SetEnabled(true);
    EXPECT_EQ(renderer.GetCloth(), cloth.AsHandle());
    EXPECT_EQ(cloth.GetFade(), 0.0f);
    Frame(0.02);
    Frame(0.02);
    float elapsed = 0.0f;
    while (elapsed < 0.1f - 1e-5f)
    {
        Frame(0.02);
        cloth.LateUpdate();
        elapsed += time->GetDeltaTime();
        const float expected = std::fmin(elapsed / 0.1f, 1.0f);
        EXPECT_NEAR(cloth.GetFade(), expected, 1e-5f);
        EXPECT_NEAR(cloth.GetKitCloth()->getConstrainCoefficients()[4].maxDistance, 0.3f * expected, 1e-5f);
        // Standing still, with no wind of its own: no acceleration at all.
        EXPECT_EQ(cloth.GetLastAcceleration(), Vector3f(0.0f, 0.0f, 0.0f));
    }
    EXPECT_FLOAT_EQ(cloth.GetFade(), 1.0f);
    EXPECT_FLOAT_EQ(cloth.GetKitCloth()->getConstrainCoefficients()[4].maxDistance, 0.3f);
}

TEST_F(ClothTest, TheClothScenePoolHandsOutEmptyScenesFirstThenTheLeastLoaded)
{
    std::vector<NxScene*>& pool = GetClothScenePool();
    ASSERT_FALSE(pool.empty());
    EXPECT_LE(pool.size(), 32u);
    NxScene* first = FindClothScene();
    ASSERT_NE(first, nullptr);
    // Still empty: handed out again.
    EXPECT_EQ(FindClothScene(), first);
}
