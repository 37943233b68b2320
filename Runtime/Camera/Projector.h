#pragma once

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class Material;
class Shader;

// What a projector draws with: the texture, distance, clip and frustum matrices (each taking
// world space into projector space), its material, that material's shader and the pass count
// of the shader's first subshader.
struct ProjectorMatrices
{
    Matrix4x4f texture;
    Matrix4x4f distance;
    Matrix4x4f clip;
    Matrix4x4f frustum;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int passCount = 0;
};

// Projects its material onto the renderers a camera sees inside its own frustum: while enabled
// it sits in the camera registry's custom renderers at its material's queue and, when a render
// loop reaches that queue, draws those renderers once more with the material.
class Projector : public Behaviour, public CustomQueueRenderer
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 119;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Projector";
    static constexpr bool kIsAbstract = false;

    Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Projector() override;

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderCustom(CullResults& cullResults) override { RenderProjection(cullResults); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    Matrix4x4f GetProjectorProjection() const;
    ProjectorMatrices ComputeProjectorMatrices();
    // Draws the projection for the registry's current camera over what it culled.
    void RenderProjection(CullResults& cullResults);

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers;
    PPtr<Material> m_Material;
};

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(2);
    constexpr int32_t kShownInInspector = 0x800;
    if constexpr (TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Material, "m_Material", kShownInInspector);
    }
    else
    {
        transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kShownInInspector);
        transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kShownInInspector);
        transfer.Transfer(m_FieldOfView, "m_FieldOfView", kShownInInspector);
        transfer.Transfer(m_AspectRatio, "m_AspectRatio");
        transfer.Transfer(m_Orthographic, "m_Orthographic");
        transfer.Align();
        transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
        transfer.Transfer(m_Material, "m_Material", kShownInInspector);
        transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    }
}

// The queue a projector joins at: its material's, with the plain geometry queue moved after the
// opaque queues and the skybox; that same place without a material.
int32_t ProjectorQueueOfMaterial(const Material* material);
