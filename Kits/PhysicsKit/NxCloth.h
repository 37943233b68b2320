#pragma once

#include "Kits/PhysicsKit/NxClothMesh.h"
#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>
#include <vector>

class NxScene;
class NxShape;
class btSoftBody;
class btCollisionObject;
struct btSoftBodyWorldInfo;

// Cloth flags.
enum NxClothFlag : uint32_t
{
    NX_CLF_PRESSURE = 1,
    NX_CLF_STATIC = 2,
    NX_CLF_DISABLE_COLLISION = 4,
    NX_CLF_SELFCOLLISION = 8,
    NX_CLF_GRAVITY = 0x20,
    NX_CLF_BENDING = 0x40,
    NX_CLF_DAMPING = 0x100,
    NX_CLF_COLLISION_TWOWAY = 0x200,
    NX_CLF_TEARABLE = 0x1000,
};

// How a particle attached to a shape behaves: it also pushes the shape's body; it may tear off.
enum NxClothAttachmentFlag : uint32_t
{
    NX_CLOTH_ATTACHMENT_TWOWAY = 1,
    NX_CLOTH_ATTACHMENT_TEARABLE = 2,
};

enum NxMeshDataFlags : uint32_t
{
    NX_MDF_16_BIT_INDICES = 4,
};

// Where a cloth writes its state after every step: positions and normals, triangle indices and
// for every particle made by tearing the particle it came from. Absent parts are left out;
// counts are written through their pointers, never more than the room given.
struct NxMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    uint32_t verticesPosByteStride = 0;
    uint32_t verticesNormalByteStride = 0;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 0;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    uint32_t parentIndicesByteStride = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t flags = 0;
};

// One particle's freedom around its constrain position (skinned cloth).
struct NxClothConstrainCoefficients
{
    float maxDistance;
    float maxDistanceBias;
    float collisionSphereRadius;
    float collisionSphereDistance;
};

struct NxClothDesc
{
    NxClothMesh* clothMesh = nullptr;
    NxPose globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.0f;
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    // Below 0: the cloth never falls asleep by itself.
    float sleepLinearVelocity = -1.0f;
    float wakeUpCounter = 0.4f;
    uint32_t solverIterations = 5;
    NxVec3 externalAcceleration;
    uint32_t flags = NX_CLF_GRAVITY;
    uint16_t collisionGroup = 0;
    NxMeshData meshData;
    void* userData = nullptr;

    // What the kit refuses: no mesh, a density or thickness not above 0, stiffnesses or damping
    // outside [0, 1], a tear factor not above 1 on a tearable cloth, a group above 31, no room for
    // the mesh's particles in the receive buffers.
    bool isValid() const;
};

// A sheet of particles kept together by stretching and bending links, moved by gravity and
// outside acceleration, pushed out of the shapes of its scene and attachable to them. Tearing
// splits the particle of a link stretched beyond the tear factor times its rest length: the
// new particle is appended, remembers its parent and takes over one triangle of the link.
// Made and released by its scene; it steps with the scene.
class NxCloth
{
public:
    NxScene& getScene() const { return *m_Scene; }
    NxClothMesh* getClothMesh() const { return m_Mesh; }

    void setBendingStiffness(float stiffness);
    float getBendingStiffness() const { return m_Desc.bendingStiffness; }
    void setStretchingStiffness(float stiffness);
    float getStretchingStiffness() const { return m_Desc.stretchingStiffness; }
    void setDampingCoefficient(float damping);
    float getDampingCoefficient() const { return m_Desc.dampingCoefficient; }
    void setThickness(float thickness);
    float getThickness() const { return m_Desc.thickness; }
    void setSelfCollisionThickness(float thickness) { m_Desc.selfCollisionThickness = thickness; }
    float getSelfCollisionThickness() const { return m_Desc.selfCollisionThickness; }
    void setFriction(float friction);
    float getFriction() const { return m_Desc.friction; }
    void setPressure(float pressure);
    float getPressure() const { return m_Desc.pressure; }
    void setTearFactor(float factor) { m_Desc.tearFactor = factor; }
    float getTearFactor() const { return m_Desc.tearFactor; }
    void setCollisionResponseCoefficient(float coefficient) { m_Desc.collisionResponseCoefficient = coefficient; }
    float getCollisionResponseCoefficient() const { return m_Desc.collisionResponseCoefficient; }
    void setAttachmentResponseCoefficient(float coefficient);
    float getAttachmentResponseCoefficient() const { return m_Desc.attachmentResponseCoefficient; }
    void setAttachmentTearFactor(float factor) { m_Desc.attachmentTearFactor = factor; }
    float getAttachmentTearFactor() const { return m_Desc.attachmentTearFactor; }
    float getDensity() const { return m_Desc.density; }
    void setExternalAcceleration(const NxVec3& acceleration) { m_Desc.externalAcceleration = acceleration; }
    NxVec3 getExternalAcceleration() const { return m_Desc.externalAcceleration; }
    void setFlags(uint32_t flags);
    uint32_t getFlags() const { return m_Desc.flags; }
    uint16_t getGroup() const { return m_Desc.collisionGroup; }
    void setGroup(uint16_t group) { m_Desc.collisionGroup = group; }

    bool isSleeping() const { return m_Sleeping; }
    void putToSleep();
    void wakeUp(float wakeCounter = 0.4f);

    // Attaches the particles inside the shape (or within the thickness of it); they then move
    // with it. A null shape, or one of another scene, is ignored.
    void attachToShape(const NxShape* shape, uint32_t attachmentFlags);
    void freeVertex(uint32_t vertex);
    uint32_t getNbAttachedParticles() const { return static_cast<uint32_t>(m_Attachments.size()); }

    uint32_t getNumberOfParticles() const;
    // Teleports the particles (count = particles) read stride bytes apart.
    void setPositions(const void* positions, uint32_t byteStride);
    void getPositions(void* positions, uint32_t byteStride) const;
    // Skinned cloth: where each particle wants to be, and how far it may stray.
    void setConstrainPositions(const void* positions, uint32_t byteStride);
    void setConstrainNormals(const void* normals, uint32_t byteStride);
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride);
    const std::vector<NxClothConstrainCoefficients>& getConstrainCoefficients() const { return m_Coefficients; }
    // The box around the particles.
    void getWorldBounds(NxVec3& minimum, NxVec3& maximum) const;

    void* userData = nullptr;

    // Made and released by NxScene only.
    NxCloth(NxScene& scene, const NxClothDesc& desc);
    ~NxCloth();
    NxCloth(const NxCloth&) = delete;
    NxCloth& operator=(const NxCloth&) = delete;

private:
    friend class NxScene;
    struct Attachment
    {
        const NxShape* shape;
        uint32_t particle;
        NxVec3 local;
    };

    void Step(float elapsed, const NxVec3& gravity);
    void CollideWithScene();
    void FollowAttachments();
    void ApplyConstraints();
    void Tear();
    void SplitParticle(int link);
    void UpdateSleep(float elapsed);
    void WriteMeshData();
    void ApplyMaterials();

    NxScene* m_Scene;
    NxClothMesh* m_Mesh;
    NxClothDesc m_Desc;
    btSoftBodyWorldInfo* m_WorldInfo = nullptr;
    btSoftBody* m_Body = nullptr;
    std::vector<uint32_t> m_Triangles;
    std::vector<uint32_t> m_Parents;
    std::vector<Attachment> m_Attachments;
    std::vector<NxVec3> m_ConstrainPositions;
    std::vector<NxVec3> m_ConstrainNormals;
    std::vector<NxClothConstrainCoefficients> m_Coefficients;
    std::vector<btCollisionObject*> m_Proxies;
    int m_StretchLinks = 0;
    float m_WakeCounter = 0.4f;
    bool m_Sleeping = false;
};
