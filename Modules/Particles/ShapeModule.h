#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"

#include <cstddef>

class Mesh;
class Object;
class ParticleBuffer;
struct ParticleSystemMainState;
struct ParticleSystemRuntimeState;

// A mesh vertex as the mesh shape emits from it.
struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA color;
};

// A mesh triangle with its area, for the pick by area.
struct ShapeMeshTriangle
{
    float area;
    uint16_t indices[3];
};

// Where new particles start and in which direction they leave.
class ShapeModule : public ParticleSystemModule
{
public:
    enum Type : int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
    };

    ShapeModule() : ParticleSystemModule(true) {}
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferEnabled(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    void CheckConsistency()
    {
        type = std::clamp<int32_t>(type, kSphere, kConeVolumeShell);
        placementMode = std::clamp<int32_t>(placementMode, 0, 2);
        angle = std::clamp(angle, 0.0f, 90.0f);
        radius = std::max(radius, 0.01f);
        length = std::max(length, 0.0f);
        boxX = std::max(boxX, 0.0f);
        boxY = std::max(boxY, 0.0f);
        boxZ = std::max(boxZ, 0.0f);
    }

    void ResetSeed(const ParticleSystemMainState& mainState);
    // On waking: the owner remembered, the mesh resolved and linked (the old link dropped), the
    // tables rebuilt and the generator reseeded.
    void Awaken(Object& system, const ParticleSystemMainState& mainState);
    // The tables of the resolved mesh's first sub-mesh; no mesh, or one that is neither a
    // triangle list nor a strip, leaves them empty and the mesh unresolved.
    void BuildMeshTables();
    // The mesh is going away: emission from it stops until the next Awaken.
    void ForgetMesh();
    Rand& GetRandom() { return m_Random; }

    // Offsets and directions for the particles from `first` to the buffer's end, which the
    // Initial module has just started. The emission matrix's rotation turns shape space into
    // simulation space; of the run-time state only the emitter's scale is read.
    void Start(const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles,
               const Matrix4x4f& emissionMatrix, size_t first);
    // The box new particles of this shape can reach after travelling between the two distances.
    void GetBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& emitterScale, float minTravel,
                   float maxTravel) const;

    const Mesh* GetResolvedMesh() const { return m_ResolvedMesh; }
    const DynamicArray<ShapeMeshVertex>& GetMeshVertices() const { return m_Vertices; }
    const DynamicArray<ShapeMeshTriangle>& GetMeshTriangles() const { return m_Triangles; }
    float GetMeshTotalArea() const { return m_TotalArea; }

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;

private:
    void ClearMeshTables();
    // The offset and direction of one particle for the analytic shapes.
    void StartAnalytic(Vector3f& offset, Vector3f& direction);
    // False when the mesh gives nothing to emit from; the colour is the place's vertex colour.
    bool StartOnMesh(Vector3f& offset, Vector3f& direction, ColorRGBA& color);

    Rand m_Random;
    Mesh* m_ResolvedMesh = nullptr;
    // The mesh whose user list holds the link: a mesh mended to triangles is emitted from again.
    Mesh* m_LinkedMesh = nullptr;
    // Links the owning system into the mesh's users, which are told when it changes or goes.
    UserListNode<Object> m_MeshNode;
    DynamicArray<ShapeMeshVertex> m_Vertices;
    // Largest first.
    DynamicArray<ShapeMeshTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
};
