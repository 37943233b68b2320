#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Holds the mesh a game object shows and hands it to the object's MeshRenderer (and to a mesh
// particle emitter) whenever either side changes.
class MeshFilter : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 33;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "MeshFilter";
    static constexpr bool kIsAbstract = false;

    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void RegisterMessageHandlers();

    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    // The mesh when the reference reaches one.
    Mesh* GetSharedMesh() const;
    void SetSharedMesh(PPtr<Mesh> mesh);
    // Pushes the mesh to the renderer and the mesh particle emitter where it differs.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};

// The filter behind a managed wrapper (see Runtime/Bindings/ScriptingObjectTo.h).
MeshFilter* ScriptingObjectToMeshFilter(ScriptingObjectPtr wrapper);
MeshFilter* ScriptingObjectToMeshFilterOrThrow(ScriptingObjectPtr wrapper);

// What the filter tells the mesh particle emitter (a class above this library): the particles
// module installs it.
using MeshParticleEmitterMeshFunction = void (*)(Object& emitter, PPtr<Mesh> mesh);
void SetMeshParticleEmitterMeshFunction(MeshParticleEmitterMeshFunction function);
bool IsMeshParticleEmitterMeshFunctionInstalled();

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 2048);
}
