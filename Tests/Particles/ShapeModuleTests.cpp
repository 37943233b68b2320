#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265f;

// `count` particles as the Initial module leaves them: at the origin, heading +z at speed 1,
// in the given colour.
void StartedParticles(ParticleBuffer& particles, size_t count, ColorRGBA color = ColorRGBA(255, 255, 255, 255))
{
    particles.SetParticleCount(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 1.0f);
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.color[i] = color;
        particles.size[i] = 1.0f;
        particles.rotation[i] = 0.0f;
        particles.lifetime[i] = 1.0f;
        particles.startLifetime[i] = 1.0f;
        particles.randomSeed[i] = static_cast<uint32_t>(i);
    }
}

// Emits `count` particles from the shape with seed 5 through the identity emission matrix.
void Emit(ShapeModule& shape, ParticleBuffer& particles, size_t count,
          const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f), const Matrix4x4f& emission = Matrix4x4f())
{
    ParticleSystemMainState main;
    main.randomSeed = 5;
    shape.ResetSeed(main);
    ParticleSystemRuntimeState state;
    state.emitterScale = scale;
    StartedParticles(particles, count);
    shape.Start(state, particles, emission, 0);
}

bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

std::string Text(const Vector3f& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

struct MeshDeleter
{
    void operator()(Mesh* mesh) const
    {
        if (mesh != nullptr)
            DeleteObject(mesh);
    }
};
using MeshPointer = std::unique_ptr<Mesh, MeshDeleter>;

MeshPointer NewMesh(const MeshGeometry& geometry)
{
    auto* mesh =
        static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    AssignMeshGeometry(*mesh, geometry);
    return MeshPointer(mesh);
}

// Two triangles side by side in z = 0, the right one three times the left one's area, the
// corners coloured red, green and blue and facing along their own axes.
MeshGeometry TwoTriangles(bool withNormals = true, bool withColors = true)
{
    MeshGeometry geometry;
    geometry.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {13, 0, 0}, {10, 1, 0}};
    if (withNormals)
        geometry.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (withColors)
        geometry.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                           {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    geometry.subMeshes = {{0, 1, 2, 3, 4, 5}};
    return geometry;
}

class ShapeSystemTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : objects)
            DestroyObjectChecked(gameObject, true);
        EXPECT_EQ(GetParticleSystemManager()->activeSystems.size(), 0u);
    }
    ParticleSystem& AddSystem()
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Effect", "Transform", nullptr);
        objects.push_back(gameObject);
        return *static_cast<ParticleSystem*>(AddComponentByName(*gameObject, "ParticleSystem", nullptr));
    }
    std::vector<GameObject*> objects;
};
} // namespace

TEST(ShapeModuleStart, AnalyticShapesPlaceAndAimTheirParticles)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float angle;
        bool randomDirection;
        // Checks one particle's offset and velocity; empty when it holds.
        std::function<std::string(const Vector3f& p, const Vector3f& v)> check;
    };
    const float cos90 = std::cos(kPi / 2.0f);
    const Case cases[] = {
        {"cone of angle 0", ShapeModule::kCone, 0.0f, false,
         [](const Vector3f& p, const Vector3f& v) {
             return Near(v, Vector3f(0, 0, 1)) && p.z == 0.0f && Magnitude(p) <= 1.0001f ? "" : "not along +z";
         }},
        {"cone of angle 90", ShapeModule::kCone, 90.0f, false,
         [cos90](const Vector3f& p, const Vector3f& v) {
             // Off the axis the particle leaves sideways, outward through its own point.
             const float rho = Magnitude(p);
             if (std::fabs(v.z - cos90 / std::sqrt(rho * rho + cos90 * cos90)) > 1e-3f)
                 return "rises";
             return rho < 0.05f || Near(v, Vector3f(p.x, p.y, 0) / rho, 2e-3f) ? "" : "not outward";
         }},
        {"cone shell of angle 90", ShapeModule::kConeShell, 90.0f, false,
         [](const Vector3f& p, const Vector3f& v) {
             return std::fabs(Magnitude(p) - 1.0f) < 1e-4f && Near(v, p, 1e-4f) ? "" : "rim not sideways";
         }},
        {"hemisphere", ShapeModule::kHemisphere, 25.0f, false,
         [](const Vector3f& p, const Vector3f& v) {
             return p.z >= 0.0f && v.z >= 0.0f && Magnitude(p) <= 1.0001f ? "" : "below z = 0";
         }},
        {"hemisphere shell", ShapeModule::kHemisphereShell, 25.0f, false,
         [](const Vector3f& p, const Vector3f&) {
             return p.z >= 0.0f && std::fabs(Magnitude(p) - 1.0f) < 1e-4f ? "" : "off the upper shell";
         }},
        {"box", ShapeModule::kBox, 25.0f, false,
         [](const Vector3f& p, const Vector3f& v) {
             const bool inside = std::fabs(p.x) <= 1.0f && std::fabs(p.y) <= 1.5f && std::fabs(p.z) <= 2.0f;
             return inside && Near(v, Vector3f(0, 0, 1)) ? "" : "not along +z from inside";
         }},
        {"cone volume", ShapeModule::kConeVolume, 0.0f, false,
         [](const Vector3f& p, const Vector3f& v) {
             return p.z >= 0.0f && p.z <= 5.0f && Near(v, Vector3f(0, 0, 1)) ? "" : "moved beyond length";
         }},
        {"cone volume shell", ShapeModule::kConeVolumeShell, 0.0f, false,
         [](const Vector3f& p, const Vector3f&) {
             const float rim = std::sqrt(p.x * p.x + p.y * p.y);
             return p.z >= 0.0f && p.z <= 5.0f && std::fabs(rim - 1.0f) < 1e-4f ? "" : "off the shell";
         }},
        {"random direction from a box", ShapeModule::kBox, 25.0f, true,
         [](const Vector3f&, const Vector3f& v) { return std::fabs(Magnitude(v) - 1.0f) < 1e-4f ? "" : "not unit"; }},
        {"random direction from a sphere", ShapeModule::kSphere, 25.0f, true,
         [](const Vector3f&, const Vector3f& v) { return std::fabs(Magnitude(v) - 1.0f) < 1e-4f ? "" : "not unit"; }},
        {"random direction from a cone", ShapeModule::kCone, 25.0f, true,
         [](const Vector3f&, const Vector3f& v) {
             return std::fabs(Magnitude(v) - 1.0f) < 1e-4f && v.z >= std::cos(25.0f / 180.0f * kPi) - 1e-4f
                        ? ""
                        : "outside the cone";
         }},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.type = c.type;
        shape.angle = c.angle;
        shape.randomDirection = c.randomDirection;
        shape.boxX = 2.0f;
        shape.boxY = 3.0f;
        shape.boxZ = 4.0f;
        ParticleBuffer particles;
        Emit(shape, particles, 300);
        float highest = 0.0f;
        Vector3f first = particles.velocity[0];
        bool directionsVary = false;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const std::string fault = c.check(particles.position[i], particles.velocity[i]);
            ASSERT_EQ(fault, "") << c.name << " particle " << i << " at " << Text(particles.position[i])
                                 << " heading " << Text(particles.velocity[i]);
            highest = std::max(highest, particles.position[i].z);
            directionsVary = directionsVary || !Near(particles.velocity[i], first, 1e-3f);
        }
        const bool volume = c.type == ShapeModule::kConeVolume || c.type == ShapeModule::kConeVolumeShell;
        EXPECT_TRUE(!volume || highest > 4.5f) << c.name << ": particles travel up to the length";
        EXPECT_TRUE(!c.randomDirection || directionsVary) << c.name;
    }
}

TEST(ShapeModuleStart, OffsetsScaleWithTheEmitterAndTurnWithTheEmissionMatrix)
{
    ShapeModule shape;
    shape.type = ShapeModule::kBox;
    ParticleBuffer plain;
    Emit(shape, plain, 20);
    const Vector3f scale(2.0f, 3.0f, 4.0f);
    Matrix4x4f turned;
    turned.SetTR(Vector3f(9.0f, 9.0f, 9.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kPi / 2.0f));
    ParticleBuffer moved;
    Emit(shape, moved, 20, scale, turned);
    for (size_t i = 0; i < 20; ++i)
    {
        // Only the rotation applies: the Initial module has put the particle at the emitter.
        const Vector3f expected = turned.MultiplyVector3(Scale(plain.position[i], scale));
        EXPECT_TRUE(Near(moved.position[i], expected)) << i << ": " << Text(moved.position[i]);
        EXPECT_TRUE(Near(moved.velocity[i], Vector3f(1.0f, 0.0f, 0.0f))) << "the box's +z turned onto +x";
    }
}

TEST(ShapeModuleStart, RotationAxesFollowTheShapesDirection)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float radius;
    };
    const Case cases[] = {
        {"cone: across the tilt", ShapeModule::kCone, 1.0f},
        {"box heading +z: across the offset", ShapeModule::kBox, 1.0f},
        {"sphere of tiny radius", ShapeModule::kSphere, 0.01f},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = c.radius;
        shape.boxX = shape.boxY = shape.boxZ = 4.0f;
        ParticleBuffer particles;
        particles.SetUsesAxisOfRotation();
        Emit(shape, particles, 100);
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f d = particles.velocity[i];
            const Vector3f p = particles.position[i];
            Vector3f expected(-d.y, d.x, 0.0f);
            if (SqrMagnitude(expected) <= 0.01f)
                expected = Vector3f(-p.y, p.x, 0.0f);
            expected = SqrMagnitude(expected) <= 0.01f ? Vector3f(0.0f, 1.0f, 0.0f) : Normalize(expected);
            ASSERT_TRUE(Near(particles.axisOfRotation[i], expected)) << c.name << " " << i;
        }
    }
}

TEST(ShapeModuleStart, TheSameNonZeroSeedRepeatsTheSequenceAndLaterEmissionContinuesIt)
{
    ShapeModule once;
    once.type = ShapeModule::kSphere;
    ParticleBuffer all;
    Emit(once, all, 10);

    ShapeModule split;
    split.type = ShapeModule::kSphere;
    ParticleBuffer firstHalf;
    Emit(split, firstHalf, 5);
    ParticleBuffer secondHalf;
    StartedParticles(secondHalf, 5);
    split.Start(ParticleSystemRuntimeState(), secondHalf, Matrix4x4f(), 0);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(firstHalf.position[i], all.position[i]);
        EXPECT_EQ(secondHalf.position[i], all.position[i + 5]) << "emission continues the sequence";
    }
}

TEST_F(ShapeSystemTest, SystemsWithOneSeedRepeatAfterARestartAndContinueAfterAPlay)
{
    const auto positions = [](ParticleSystem& system) {
        std::vector<Vector3f> out(system.GetParticles().position.begin(), system.GetParticles().position.end());
        return out;
    };
    ParticleSystem* systems[2] = {&AddSystem(), &AddSystem()};
    for (ParticleSystem* system : systems)
    {
        system->GetMainState().randomSeed = 77;
        system->GetEmissionModule().rate.scalar = 100.0f;
        system->GetShapeModule().type = ShapeModule::kSphere;
        system->GetShapeModule().Awaken(*system, system->GetMainState());
        system->Simulate(true, 0.2f);
    }
    const std::vector<Vector3f> first = positions(*systems[0]);
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(positions(*systems[1]), first);

    // A stop and a Play start a new cycle without reseeding the shape.
    ParticleSystem& system = *systems[0];
    system.GetRuntimeState().stopEmitting = true;
    system.GetRuntimeState().needRestart = true;
    system.Clear();
    system.Play(false);
    system.Simulate(false, 0.2f);
    ASSERT_GT(system.GetParticleCount(), 5u);
    EXPECT_NE(positions(system)[0], first[0]);

    system.Simulate(true, 0.2f);
    EXPECT_EQ(positions(system), first) << "a restart reseeds";
    system.Clear();
    systems[1]->Clear();
}

TEST(ShapeModuleMesh, VertexPlacementTintsByTheVertexColourAndHeadsAlongItsNormal)
{
    struct Case
    {
        const char* name;
        bool normals;
        bool colors;
        bool randomDirection;
    };
    const Case cases[] = {
        {"normals and colours", true, true, false},
        {"no colours: the start colour stays", true, false, false},
        {"no normals: at rest", false, true, false},
        {"no normals with random direction: moving", false, true, true},
    };
    const ColorRGBA start(200, 100, 50, 255);
    for (const Case& c : cases)
    {
        MeshPointer mesh = NewMesh(TwoTriangles(c.normals, c.colors));
        ParticleSystemMainState main;
        ShapeModule shape;
        shape.type = ShapeModule::kMesh;
        shape.placementMode = 0;
        shape.randomDirection = c.randomDirection;
        shape.m_Mesh = PPtr<Mesh>(mesh.get());
        // The mesh stands in for the owning system: it is not changed here, so no message goes out.
        shape.Awaken(*mesh, main);
        ParticleBuffer particles;
        StartedParticles(particles, 60, start);
        shape.Start(ParticleSystemRuntimeState(), particles, Matrix4x4f(), 0);
        const MeshGeometry geometry = TwoTriangles();
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            size_t vertex = 0;
            while (vertex < geometry.positions.size() && !(geometry.positions[vertex] == particles.position[i]))
                ++vertex;
            ASSERT_LT(vertex, geometry.positions.size()) << c.name << ": not on a vertex";
            const ColorRGBA tint = c.colors ? geometry.colors[vertex] : ColorRGBA(255, 255, 255, 255);
            const ColorRGBA expected(static_cast<uint8_t>(start.r * (tint.r + 1) >> 8),
                                     static_cast<uint8_t>(start.g * (tint.g + 1) >> 8),
                                     static_cast<uint8_t>(start.b * (tint.b + 1) >> 8), 255);
            EXPECT_EQ(particles.color[i], expected) << c.name;
            const Vector3f expectedVelocity = c.normals ? geometry.normals[vertex] : Vector3f(0.0f, 0.0f, 0.0f);
            if (c.randomDirection)
            {
                EXPECT_NEAR(Magnitude(particles.velocity[i]), 1.0f, 1e-4f) << c.name;
            }
            else
            {
                EXPECT_EQ(particles.velocity[i], expectedVelocity) << c.name;
            }
        }
    }
}

TEST(ShapeModuleMesh, TrianglesArePickedByAreaAndEdgesHoldTheirPoints)
{
    MeshPointer mesh = NewMesh(TwoTriangles());
    for (int placement : {1, 2})
    {
        ShapeModule shape;
        shape.type = ShapeModule::kMesh;
        shape.placementMode = placement;
        shape.m_Mesh = PPtr<Mesh>(mesh.get());
        shape.Awaken(*mesh, ParticleSystemMainState());
        ASSERT_EQ(shape.GetMeshTriangles().size(), 2u);
        EXPECT_FLOAT_EQ(shape.GetMeshTriangles()[0].area, 1.5f) << "largest first";
        EXPECT_FLOAT_EQ(shape.GetMeshTotalArea(), 2.0f);
        ParticleBuffer particles;
        StartedParticles(particles, 4000);
        shape.Start(ParticleSystemRuntimeState(), particles, Matrix4x4f(), 0);
        size_t onLarge = 0;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f p = particles.position[i];
            const bool large = p.x >= 9.999f;
            onLarge += large ? 1 : 0;
            // In the triangle's own frame: u along x (scaled), v along y, u + v <= 1.
            const float u = large ? (p.x - 10.0f) / 3.0f : p.x;
            const float v = p.y;
            ASSERT_GE(u, -1e-4f);
            ASSERT_GE(v, -1e-4f);
            ASSERT_LE(u + v, 1.0001f);
            if (placement == 1)
            {
                // The edges away from the first corner: x = 0 or the hypotenuse.
                const bool onEdge = std::fabs(u) < 1e-4f || std::fabs(u + v - 1.0f) < 1e-4f;
                ASSERT_TRUE(onEdge) << "at " << Text(p);
            }
        }
        EXPECT_NEAR(static_cast<float>(onLarge) / 4000.0f, 0.75f, 0.03f) << "placement " << placement;
    }
}

TEST(ShapeModuleMesh, StripsEmitFromTheirTrianglesAndOtherTopologiesLeaveParticlesAlone)
{
    struct Case
    {
        const char* name;
        MeshTopology topology;
        size_t triangles;
    };
    const Case cases[] = {
        {"strip of four", MeshTopology::TriangleStrip, 2},
        {"lines", MeshTopology::Lines, 0},
    };
    for (const Case& c : cases)
    {
        MeshGeometry geometry;
        geometry.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        geometry.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        geometry.subMeshes = {{0, 1, 2}};
        MeshPointer mesh = NewMesh(geometry);
        const int32_t indices[4] = {0, 1, 2, 3};
        ASSERT_TRUE(mesh->SetTriangles(indices, 4, 0, c.topology));
        ShapeModule shape;
        shape.type = ShapeModule::kMesh;
        shape.placementMode = 2;
        shape.m_Mesh = PPtr<Mesh>(mesh.get());
        shape.Awaken(*mesh, ParticleSystemMainState());
        EXPECT_EQ(shape.GetMeshTriangles().size(), c.triangles) << c.name;
        EXPECT_EQ(shape.GetResolvedMesh() != nullptr, c.triangles > 0) << c.name;
        ParticleBuffer particles;
        StartedParticles(particles, 50);
        shape.Start(ParticleSystemRuntimeState(), particles, Matrix4x4f(), 0);
        bool spread = false;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f p = particles.position[i];
            if (c.triangles == 0)
            {
                ASSERT_EQ(p, Vector3f(0.0f, 0.0f, 0.0f)) << c.name;
                continue;
            }
            ASSERT_TRUE(p.x >= -1e-4f && p.x <= 1.0001f && p.y >= -1e-4f && p.y <= 1.0001f) << Text(p);
            spread = spread || p.x + p.y > 1.01f;
        }
        EXPECT_TRUE(c.triangles == 0 || spread) << "the second triangle of the strip is emitted from";
        EXPECT_EQ(particles.velocity[0], Vector3f(0.0f, 0.0f, 1.0f)) << c.name;
    }
}

TEST_F(ShapeSystemTest, TheTablesFollowTheMeshAndAreForgottenWithIt)
{
    MeshGeometry geometry = TwoTriangles();
    Mesh* mesh =
        static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    AssignMeshGeometry(*mesh, geometry);
    ParticleSystem& system = AddSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.m_Mesh = PPtr<Mesh>(mesh);
    shape.Awaken(system, system.GetMainState());
    ASSERT_EQ(shape.GetMeshVertices().size(), 6u);

    geometry.positions.resize(3);
    geometry.normals.resize(3);
    geometry.colors.resize(3);
    geometry.subMeshes = {{0, 1, 2}};
    AssignMeshGeometry(*mesh, geometry);
    EXPECT_EQ(shape.GetMeshVertices().size(), 3u) << "rebuilt on OnDidModifyMesh";
    EXPECT_EQ(shape.GetMeshTriangles().size(), 1u);

    DestroyObjectChecked(mesh, true);
    EXPECT_EQ(shape.GetResolvedMesh(), nullptr) << "forgotten on OnDidModifyMeshDelete";
    ParticleBuffer particles;
    StartedParticles(particles, 3);
    shape.Start(system.GetRuntimeState(), particles, Matrix4x4f(), 0);
    EXPECT_EQ(particles.position[2], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(ShapeModuleBounds, EachShapeReachesItsOwnBoxWidenedByTravel)
{
    MeshPointer mesh = NewMesh(TwoTriangles());
    struct Case
    {
        const char* name;
        int32_t type;
        bool randomDirection;
        float minTravel;
        float maxTravel;
        Vector3f low;
        Vector3f high;
    };
    const float s = 0.5f; // sin 30
    const float c30 = std::cos(kPi / 6.0f);
    const Case cases[] = {
        {"sphere", ShapeModule::kSphere, false, 0, 0, {-2, -2, -2}, {2, 2, 2}},
        {"hemisphere", ShapeModule::kHemisphereShell, false, 0, 0, {-2, -2, 0}, {2, 2, 2}},
        {"cone", ShapeModule::kCone, false, 0, 0, {-2, -2, 0}, {2, 2, 0}},
        {"box", ShapeModule::kBox, false, 0, 0, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"mesh", ShapeModule::kMesh, false, 0, 0, {0, 0, 0}, {13, 1, 0}},
        {"cone volume", ShapeModule::kConeVolume, false, 0, 0, {-2 - 5 * s, -2 - 5 * s, 0}, {2 + 5 * s, 2 + 5 * s, 5 * c30}},
        // Travel along the box's +z only; the least travel holds the box's low side at 0 or below.
        {"box travelling 1 to 3", ShapeModule::kBox, false, 1, 3, {-0.5f, -1, -1.5f}, {0.5f, 1, 4.5f}},
        {"cone travelling 0 to 4", ShapeModule::kCone, false, 0, 4, {-2 - 4 * s, -2 - 4 * s, 0}, {2 + 4 * s, 2 + 4 * s, 4}},
        {"box with random direction, travel made positive", ShapeModule::kBox, true, -1, -3, {-3.5f, -4, -4.5f}, {3.5f, 4, 4.5f}},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = 2.0f;
        shape.angle = 30.0f;
        shape.length = 5.0f;
        shape.boxX = 1.0f;
        shape.boxY = 2.0f;
        shape.boxZ = 3.0f;
        shape.randomDirection = c.randomDirection;
        shape.m_Mesh = PPtr<Mesh>(mesh.get());
        shape.Awaken(*mesh, ParticleSystemMainState());
        Vector3f low, high;
        shape.GetBounds(low, high, Vector3f(1.0f, 1.0f, 1.0f), c.minTravel, c.maxTravel);
        EXPECT_TRUE(Near(low, c.low)) << c.name << " low " << Text(low);
        EXPECT_TRUE(Near(high, c.high)) << c.name << " high " << Text(high);
    }
    ShapeModule sphere;
    sphere.type = ShapeModule::kSphere;
    Vector3f low, high;
    sphere.GetBounds(low, high, Vector3f(2.0f, 3.0f, 4.0f), 0.0f, 0.0f);
    EXPECT_TRUE(Near(low, Vector3f(-2, -3, -4)) && Near(high, Vector3f(2, 3, 4))) << "scaled by the emitter";
}
