#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class Camera;
class Material;

// A camera's own skybox material, drawn in place of the scene's while the component is enabled.
class Skybox : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 45;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Skybox";
    static constexpr bool kIsAbstract = false;

    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    // A skybox joins no update manager.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // The custom skybox material when it resolves, else null.
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

private:
    PPtr<Material> m_CustomSkybox;
};

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    constexpr int32_t kShownInInspector = 2048;
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", kShownInInspector);
}

// The unit cube's 24 vertices (x, y, z, u, v), four per face in the order +z, -z, +x, -x, +y, -y.
extern const float kSkyboxCubeVertices[24][5];

// Draws the material on a cube around the camera with the far plane at infinity: a shader of six
// passes draws face i with pass i, any other pass count draws the whole cube once per pass with
// the vertex position as texture coordinate. Nothing happens without a material.
void DrawSkyboxMaterial(Material* material, const Camera& camera);
// The projection the skybox is drawn with.
Matrix4x4f SkyboxProjection(const Camera& camera);
