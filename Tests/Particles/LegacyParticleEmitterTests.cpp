#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Particles/LegacyParticleFixtures.h"

#include <cmath>
#include <string>

namespace
{
struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DeleteObject(mesh); }
};
using MeshPointer = std::unique_ptr<Mesh, MeshDeleter>;

MeshPointer NewMesh(const MeshGeometry& geometry, MeshTopology topology = MeshTopology::Triangles)
{
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    AssignMeshGeometry(*mesh, geometry);
    if (topology != MeshTopology::Triangles)
    {
        const std::vector<uint16_t>& indices = geometry.subMeshes[0];
        mesh->SetSubMeshIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, Mesh::kIndices16Bit);
    }
    return MeshPointer(mesh);
}

// Five vertices on the x axis at 1 to 5, normals up, one triangle list.
MeshGeometry FiveVertexGeometry(bool withNormals)
{
    MeshGeometry geometry;
    for (int i = 0; i < 5; ++i)
    {
        geometry.positions.push_back(Vector3f(static_cast<float>(i + 1), 0.0f, 0.0f));
        if (withNormals)
            geometry.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
    }
    geometry.subMeshes.push_back({0, 1, 2, 2, 3, 4});
    return geometry;
}

const TypeTree& Child(const TypeTree& tree, const char* name)
{
    for (const TypeTree& child : tree.m_Children)
        if (std::string(child.m_Name.c_str()) == name)
            return child;
    ADD_FAILURE() << "no field " << name;
    return tree;
}

template <class T>
void ExpectRoundTrip(T& written)
{
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    T read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size()) << T::kClassName;
    EXPECT_EQ(WriteObjectBytes(read), bytes) << T::kClassName;
}
} // namespace

// Data -------------------------------------------------------------------------------------------

TEST(LegacyParticleData, EverySixClassRoundTripsWithItsVersionAndMetaFlags)
{
    EllipsoidParticleEmitter ellipsoid(kMemBaseObject, ObjectCreationMode::Default);
    ellipsoid.m_MinEmission = 7.0f;
    ellipsoid.m_LocalVelocity = Vector3f(1.0f, 2.0f, 3.0f);
    ellipsoid.m_OneShot = true;
    ellipsoid.m_Ellipsoid = Vector3f(3.0f, 2.0f, 1.0f);
    ellipsoid.m_MinEmitterRange = 0.5f;
    ExpectRoundTrip(ellipsoid);
    MeshParticleEmitter mesh(kMemBaseObject, ObjectCreationMode::Default);
    mesh.Reset();
    mesh.m_Systematic = true;
    mesh.m_MaxNormalVelocity = 4.0f;
    ExpectRoundTrip(mesh);
    ParticleAnimator animator(kMemBaseObject, ObjectCreationMode::Default);
    animator.m_ColorAnimation[2] = ColorRGBA(1, 2, 3, 4);
    animator.m_SizeGrow = 0.5f;
    animator.SetAutodestruct(true);
    ExpectRoundTrip(animator);
    WorldParticleCollider collider(kMemBaseObject, ObjectCreationMode::Default);
    collider.Reset();
    collider.m_CollidesWith.m_Bits = 5;
    collider.m_SendCollisionMessage = true;
    ExpectRoundTrip(collider);
    ParticleRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    renderer.Reset();
    renderer.m_StretchParticles = 3;
    renderer.m_UVAnimation.xTile = 4;
    renderer.m_UVAnimation.cycles = 1.5f;
    ExpectRoundTrip(renderer);

    TypeTree tree;
    GenerateTypeTree(ellipsoid, tree, 0);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "EllipsoidParticleEmitter");
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(Child(tree, "m_Enabled").m_MetaFlags & 1u, 1u);
    EXPECT_NE(Child(tree, "m_Emit").m_MetaFlags & 0x4000u, 0u); // aligned after
    EXPECT_NE(Child(tree, "worldVelocity").m_MetaFlags & 0x200800u, 0u);
    EXPECT_EQ(Child(tree, "worldVelocity").m_MetaFlags & 0x200800u, 0x200800u);
    EXPECT_EQ(Child(tree, "tangentVelocity").m_MetaFlags & 0x800u, 0u);
    EXPECT_EQ(Child(tree, "m_Ellipsoid").m_MetaFlags & 0x800u, 0x800u);
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_MinEmitterRange");

    TypeTree animatorTree;
    GenerateTypeTree(animator, animatorTree, 0);
    EXPECT_EQ(animatorTree.m_Version, 2);
    EXPECT_EQ(Child(animatorTree, "colorAnimation[4]").m_MetaFlags & 0x800u, 0x800u);
    EXPECT_EQ(Child(animatorTree, "stopSimulation").m_MetaFlags & 1u, 1u);
    EXPECT_EQ(animatorTree.m_Children.back().m_Name, "autodestruct");

    TypeTree rendererTree;
    GenerateTypeTree(renderer, rendererTree, 0);
    const TypeTree& sheet = Child(rendererTree, "UV Animation");
    EXPECT_EQ(std::string(sheet.m_Type.c_str()), "UVAnimation");
    ASSERT_EQ(sheet.m_Children.size(), 3u);
    EXPECT_EQ(sheet.m_Children.front().m_Name, "x Tile");
    EXPECT_EQ(sheet.m_Children.back().m_MetaFlags & 0x800u, 0x800u);

    TypeTree colliderTree;
    GenerateTypeTree(collider, colliderTree, 0);
    EXPECT_EQ(std::string(Child(colliderTree, "m_CollidesWith").m_Type.c_str()), "BitField");
    TypeTree meshTree;
    GenerateTypeTree(mesh, meshTree, 0);
    EXPECT_EQ(meshTree.m_Children.back().m_Name, "m_Mesh");
}

TEST(LegacyParticleData, TheAnimatorClampsDampingAndReadsAutodestructIntoItsState)
{
    ParticleAnimator animator(kMemBaseObject, ObjectCreationMode::Default);
    animator.m_Damping = 3.0f;
    const std::vector<uint8_t> clamped = WriteObjectBytes(animator);
    EXPECT_EQ(animator.m_Damping, 1.0f);
    animator.m_Damping = std::nanf("");
    WriteObjectBytes(animator);
    EXPECT_EQ(animator.m_Damping, 0.0f);

    animator.SetAutodestruct(true);
    ParticleAnimator read(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(read, WriteObjectBytes(animator));
    EXPECT_EQ(read.GetAutodestructState(), ParticleAnimator::kAutodestructWaiting);
    (void)clamped;
}

TEST(LegacyParticleData, TheClassesStandWhereTheRegistryPutsThem)
{
    const struct
    {
        int32_t id, base;
        const char* name;
        bool isAbstract;
    } rows[] = {{88, 2, "ParticleEmitter", true},        {15, 88, "EllipsoidParticleEmitter", false},
                {87, 88, "MeshParticleEmitter", false},  {12, 2, "ParticleAnimator", false},
                {76, 2, "WorldParticleCollider", false}, {26, 25, "ParticleRenderer", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClassRegistry::FindClassIDByCString(row.name), row.id);
        EXPECT_EQ(ClassRegistry::GetSuperClassID(row.id), row.base);
        ASSERT_NE(ClassRegistry::FindClass(row.id), nullptr);
        EXPECT_EQ(ClassRegistry::FindClass(row.id)->isAbstract, row.isAbstract);
    }
    EXPECT_NE(GetPlayerLoopHooks().legacyParticleEmitters, nullptr);
    EXPECT_TRUE(IsMeshParticleEmitterMeshFunctionInstalled());
}

// Emission ---------------------------------------------------------------------------------------

TEST_F(LegacyParticleTest, TheCapFollowsTheEmissionAndTheLife)
{
    const struct
    {
        bool oneShot;
        float maxEmission, maxEnergy;
        uint32_t cap;
    } rows[] = {{false, 20.0f, 2.0f, 41}, {false, 50.0f, 3.0f, 151}, {false, 2.5f, 1.1f, 3},
                {false, 0.0f, 3.0f, 0},   {false, 50.0f, 0.0f, 0},   {true, 7.4f, 3.0f, 7},
                {true, 7.5f, 3.0f, 8},    {false, 1e9f, 1.0f, 16251}, {true, 1e9f, 1.0f, 16250}};
    EllipsoidParticleEmitter emitter(kMemBaseObject, ObjectCreationMode::Default);
    for (const auto& row : rows)
    {
        emitter.m_OneShot = row.oneShot;
        emitter.m_MaxEmission = row.maxEmission;
        emitter.m_MaxEnergy = row.maxEnergy;
        EXPECT_EQ(emitter.CalculateMaxParticleCount(), row.cap)
            << row.oneShot << " " << row.maxEmission << " x " << row.maxEnergy;
    }
}

TEST_F(LegacyParticleTest, AOneShotEmitsItsBurstOnceUntilAllHaveDied)
{
    GameObject& gameObject = NewPointEmitter("Burst");
    auto& emitter = Get<EllipsoidParticleEmitter>(gameObject);
    ASSERT_TRUE(emitter.IsInEmitterList());
    emitter.m_OneShot = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 4.0f;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.15f;
    emitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 4u);
    emitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 4u);
    // 0.151 s of life after the first frame: the third ends them; the fourth emits the next burst.
    emitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 0u);
    emitter.UpdateParticleSystem(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 4u);
}

TEST_F(LegacyParticleTest, AFrameBelowATenthOfAMillisecondUpdatesNothing)
{
    GameObject& gameObject = NewPointEmitter("Stream");
    auto& emitter = Get<EllipsoidParticleEmitter>(gameObject);
    emitter.m_MinEmission = emitter.m_MaxEmission = 15.0f;
    ParticleEmitter::StepAllLegacy(0.1f);
    ASSERT_EQ(emitter.GetParticles().size(), 1u);
    const float fraction = emitter.GetEmissionFraction();
    EXPECT_NEAR(fraction, 0.5f, 1e-5f);
    const Particle before = emitter.GetParticles()[0];
    ParticleEmitter::StepAllLegacy(0.00005f);
    EXPECT_EQ(emitter.GetParticles().size(), 1u);
    EXPECT_EQ(emitter.GetEmissionFraction(), fraction);
    EXPECT_EQ(emitter.GetParticles()[0].energy, before.energy);
    ParticleEmitter::StepAllLegacy(0.1f);
    EXPECT_EQ(emitter.GetParticles().size(), 3u);
}

TEST_F(LegacyParticleTest, AMovingWorldSpaceEmitterSpreadsItsParticlesAlongTheMove)
{
    GameObject& gameObject = NewObject("Mover", "EllipsoidParticleEmitter");
    auto& emitter = Get<EllipsoidParticleEmitter>(gameObject);
    emitter.m_Ellipsoid = Vector3f();
    emitter.m_MinEmission = emitter.m_MaxEmission = 200.0f;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 5.0f;
    emitter.UpdateParticleSystem(0.1f);
    const size_t first = emitter.GetParticles().size();
    ASSERT_EQ(first, 20u);
    gameObject.GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    emitter.UpdateParticleSystem(0.1f);
    const ParticleArray& particles = emitter.GetParticles();
    ASSERT_EQ(particles.size(), 40u);
    float low = 1.0f, high = 0.0f;
    for (size_t i = first; i < particles.size(); ++i)
    {
        // 1 unit in 0.1 s with the default scale 0.05: 0.5 units a second along the move.
        EXPECT_NEAR(particles[i].velocity.x, 0.5f, 1e-5f);
        EXPECT_EQ(particles[i].velocity.y, 0.0f);
        EXPECT_GE(particles[i].position.x, 0.0f);
        EXPECT_LE(particles[i].position.x, 1.0f + 0.05f);
        low = std::min(low, particles[i].position.x);
        high = std::max(high, particles[i].position.x);
    }
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 0.7f);
    for (size_t i = 0; i < first; ++i)
        EXPECT_EQ(particles[i].position.x, 0.0f);
}

TEST_F(LegacyParticleTest, EachEmitterTypeRepeatsItsFirstValuesAfterALevelLoad)
{
    GameObject& gameObject = NewObject("Repeat", "EllipsoidParticleEmitter", "ParticleAnimator");
    auto& ellipsoid = Get<EllipsoidParticleEmitter>(gameObject);
    Get<ParticleAnimator>(gameObject).m_RndForce = Vector3f(1.0f, 1.0f, 1.0f);
    // Bursts, so that each run starts from an empty array and no carried fraction.
    ellipsoid.m_OneShot = true;
    ellipsoid.m_MinEmission = 2.0f;
    ellipsoid.m_MaxEmission = 6.0f;
    ellipsoid.m_MinSize = 0.1f;
    ellipsoid.m_RndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
    GameObject& meshObject = NewObject("Repeat Mesh", "MeshParticleEmitter");
    auto& mesh = Get<MeshParticleEmitter>(meshObject);
    mesh.m_OneShot = true;
    mesh.m_MinEmission = mesh.m_MaxEmission = 3.0f;
    mesh.m_MinEnergy = 1.0f;
    mesh.m_RndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
    const auto run = [&] {
        ellipsoid.ClearParticles();
        mesh.ClearParticles();
        ellipsoid.UpdateParticleSystem(0.1f);
        mesh.UpdateParticleSystem(0.1f);
        std::vector<float> values;
        for (const ParticleArray* particles : {&ellipsoid.GetParticles(), &mesh.GetParticles()})
            for (const Particle& p : *particles)
                values.insert(values.end(), {p.position.x, p.position.z, p.velocity.y, p.size, p.startEnergy});
        return values;
    };
    // Array 0 of the global callbacks runs when a level has become current.
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Invoke();
    const std::vector<float> first = run();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(run(), first);
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Invoke();
    EXPECT_EQ(run(), first);
}

// Ellipsoid and mesh emitters --------------------------------------------------------------------

TEST_F(LegacyParticleTest, ASurfaceOnlyEllipsoidStartsEveryParticleOnItsShell)
{
    GameObject& gameObject = NewObject("Shell", "EllipsoidParticleEmitter");
    auto& emitter = Get<EllipsoidParticleEmitter>(gameObject);
    gameObject.GetTransform()->SetPosition(Vector3f(2.0f, 1.0f, 0.0f));
    emitter.ResetEmitterPosition();
    emitter.m_MinEmitterRange = 1.0f;
    emitter.m_Ellipsoid = Vector3f(3.0f, 3.0f, 3.0f);
    emitter.m_TangentVelocity = Vector3f(0.0f, 0.0f, 2.0f);
    emitter.UpdateParticleSystem(0.1f);
    ASSERT_EQ(emitter.GetParticles().size(), 5u);
    for (const Particle& p : emitter.GetParticles())
    {
        const Vector3f offset = p.position - Vector3f(2.0f, 1.0f, 0.0f);
        EXPECT_NEAR(Magnitude(offset), 3.0f, 1e-4f);
        // The outward tangent term points along the offset.
        EXPECT_NEAR(Dot(p.velocity, offset / 3.0f), 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.startEnergy, 3.0f);
        EXPECT_FLOAT_EQ(p.energy, 3.0f + 0.1f + 0.001f);
        EXPECT_EQ(p.color.GetPacked(), 0xFFFFFFFFu);
    }
}

TEST_F(LegacyParticleTest, SystematicPlacementUsesTheVerticesInTurnAcrossFrames)
{
    MeshPointer mesh = NewMesh(FiveVertexGeometry(true));
    GameObject& gameObject = NewObject("Systematic", "MeshParticleEmitter");
    auto& emitter = Get<MeshParticleEmitter>(gameObject);
    emitter.SetMesh(PPtr<Mesh>(mesh.get()));
    emitter.m_Systematic = true;
    emitter.m_InterpolateTriangles = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 30.0f;
    emitter.UpdateParticleSystem(0.1f);
    emitter.UpdateParticleSystem(0.1f);
    const ParticleArray& particles = emitter.GetParticles();
    ASSERT_EQ(particles.size(), 6u);
    const float expected[6] = {1, 2, 3, 4, 5, 1};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(particles[i].position.x, expected[i]) << i;
}

TEST_F(LegacyParticleTest, AScaledTransformScalesTheSpawnPointsAndKeepsUnitNormals)
{
    MeshPointer withNormals = NewMesh(FiveVertexGeometry(true));
    MeshPointer withoutNormals = NewMesh(FiveVertexGeometry(false));
    for (Mesh* mesh : {withNormals.get(), withoutNormals.get()})
    {
        SCOPED_TRACE(mesh == withNormals.get() ? "normals" : "no normals");
        GameObject& gameObject = NewObject("Scaled", "MeshParticleEmitter");
        gameObject.GetTransform()->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
        auto& emitter = Get<MeshParticleEmitter>(gameObject);
        emitter.SetMesh(PPtr<Mesh>(mesh));
        emitter.m_Systematic = true;
        emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 2.0f;
        emitter.m_MinEmission = emitter.m_MaxEmission = 50.0f;
        emitter.UpdateParticleSystem(0.1f);
        const ParticleArray& particles = emitter.GetParticles();
        ASSERT_EQ(particles.size(), 5u);
        for (size_t i = 0; i < particles.size(); ++i)
        {
            EXPECT_FLOAT_EQ(particles[i].position.x, 3.0f * static_cast<float>(i + 1));
            EXPECT_FLOAT_EQ(particles[i].velocity.y, mesh == withNormals.get() ? 2.0f : 0.0f);
        }
    }
}

TEST_F(LegacyParticleTest, TrianglesAndStripsSpawnInsideTheirTrianglesAndFallBackWhenThereAreNone)
{
    // A strip whose joining triangles are degenerate: (0, 1, 2) and (3, 4, 5) hold area, the
    // two between repeat index 2 or 3.
    MeshGeometry strip;
    for (int i = 0; i < 6; ++i)
        strip.positions.push_back(Vector3f(static_cast<float>(i / 2 + (i >= 3 ? 10 : 0)), static_cast<float>(i % 2), 0.0f));
    strip.subMeshes.push_back({0, 1, 2, 2, 3, 3, 3, 4, 5});
    MeshPointer stripMesh = NewMesh(strip, MeshTopology::TriangleStrip);
    MeshGeometry flat = strip;
    flat.subMeshes = {{0, 0, 0, 0}};
    MeshPointer degenerateMesh = NewMesh(flat, MeshTopology::TriangleStrip);
    MeshGeometry tiny = FiveVertexGeometry(true);
    tiny.subMeshes = {{0, 1}};
    MeshPointer tinyList = NewMesh(tiny);

    for (Mesh* mesh : {stripMesh.get(), degenerateMesh.get(), tinyList.get()})
    {
        GameObject& gameObject = NewObject("Strip", "MeshParticleEmitter");
        auto& emitter = Get<MeshParticleEmitter>(gameObject);
        emitter.SetMesh(PPtr<Mesh>(mesh));
        emitter.m_InterpolateTriangles = true;
        emitter.m_MinEmission = emitter.m_MaxEmission = 500.0f;
        emitter.UpdateParticleSystem(0.1f);
        ASSERT_EQ(emitter.GetParticles().size(), 50u);
        for (const Particle& p : emitter.GetParticles())
        {
            EXPECT_GT(p.startEnergy, 0.0f);
            if (mesh == stripMesh.get())
                EXPECT_TRUE(p.position.x <= 1.0f || p.position.x >= 11.0f) << p.position.x;
            else if (mesh == degenerateMesh.get())
                EXPECT_TRUE(p.position.x == 0.0f || p.position.x == 1.0f || p.position.x >= 11.0f) << p.position.x;
            else
                EXPECT_EQ(p.position.x, std::round(p.position.x));
        }
    }
}

TEST_F(LegacyParticleTest, TheMeshFilterHandsItsMeshToTheEmitterAndNoMeshSpawnsAtTheEmitter)
{
    MeshPointer mesh = NewMesh(FiveVertexGeometry(true));
    GameObject& gameObject = NewObject("Filtered", "MeshParticleEmitter", "MeshFilter");
    auto& emitter = Get<MeshParticleEmitter>(gameObject);
    gameObject.GetTransform()->SetPosition(Vector3f(0.0f, 4.0f, 0.0f));
    emitter.m_MinEmission = emitter.m_MaxEmission = 50.0f;
    emitter.UpdateParticleSystem(0.1f);
    ASSERT_EQ(emitter.GetParticles().size(), 5u);
    for (const Particle& p : emitter.GetParticles())
        EXPECT_EQ(p.position, Vector3f(0.0f, 4.0f, 0.0f));
    static_cast<MeshFilter*>(gameObject.FindComponentExact(MeshFilter::kClassID))->SetSharedMesh(mesh.get());
    EXPECT_EQ(emitter.GetMesh().GetInstanceID(), mesh->GetInstanceID());
}
