#include "Runtime/Camera/Projector.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t kGeometryQueue = 2000;
// Just past the opaque queues and the skybox, so that what is projected on is drawn already.
constexpr int32_t kAfterOpaqueQueue = 2501;
constexpr float kMinimumClipSpan = 0.01f;
constexpr float kMinimumProjectorNear = 0.01f;
constexpr float kMinimumMagnitude = 1e-8f;

float AwayFromZero(float value)
{
    if (std::fabs(value) >= kMinimumMagnitude)
        return value;
    return value < 0.0f ? -kMinimumMagnitude : kMinimumMagnitude;
}

Matrix4x4f ScaleMatrix(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, z));
    return matrix;
}

Matrix4x4f TranslateMatrix(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

// The identity whose first row reads the depth: its first output is the input's z.
Matrix4x4f DepthRowMatrix()
{
    Matrix4x4f matrix;
    matrix.Get(0, 0) = 0.0f;
    matrix.Get(0, 2) = 1.0f;
    return matrix;
}

void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& matrix)
{
    int index = -1;
    if (FindBuiltinMatrixParam(name, index))
        std::memcpy(device.GetBuiltinParamValues().matrices[index], matrix.GetPtr(), sizeof(float) * 16);
}
} // namespace

int32_t ProjectorQueueOfMaterial(const Material* material)
{
    if (material == nullptr)
        return kAfterOpaqueQueue;
    const int32_t queue = material->GetRenderQueue();
    return queue == kGeometryQueue ? kAfterOpaqueQueue : queue;
}

Projector::~Projector()
{
    if (HasCameraRegistry())
        GetCameraRegistry().RemoveCustomRenderer(*this);
}

void Projector::Reset()
{
    Base::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

void Projector::CheckConsistency()
{
    Base::CheckConsistency();
    if (m_Orthographic)
    {
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < kMinimumClipSpan)
            m_FarClipPlane = m_FarClipPlane - m_NearClipPlane < 0.0f ? m_NearClipPlane - kMinimumClipSpan
                                                                     : m_NearClipPlane + kMinimumClipSpan;
    }
    else
    {
        // The negated tests also bring a stored NaN into range.
        if (!(m_NearClipPlane >= kMinimumProjectorNear))
            m_NearClipPlane = kMinimumProjectorNear;
        if (!(m_FarClipPlane >= m_NearClipPlane + kMinimumClipSpan))
            m_FarClipPlane = m_NearClipPlane + kMinimumClipSpan;
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

void Projector::AddToManager()
{
    if (!HasCameraRegistry())
        return;
    CameraRegistry& registry = GetCameraRegistry();
    registry.RemoveCustomRenderer(*this);
    registry.AddCustomRenderer(*this, ProjectorQueueOfMaterial(GetMaterial()));
}

void Projector::RemoveFromManager()
{
    if (HasCameraRegistry())
        GetCameraRegistry().RemoveCustomRenderer(*this);
}

Material* Projector::GetMaterial() const
{
    return m_Material;
}

void Projector::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>(material);
}

Matrix4x4f Projector::GetProjectorProjection() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * m_AspectRatio, m_OrthographicSize * m_AspectRatio,
                            -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

ProjectorMatrices Projector::ComputeProjectorMatrices()
{
    ProjectorMatrices result;
    Matrix4x4f worldToProjector;
    if (GameObject* gameObject = GetGameObject())
    {
        if (Transform* transform = gameObject->GetTransform())
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            worldToProjector.SetTRInverse(position, rotation);
        }
    }
    const Matrix4x4f projection = GetProjectorProjection();
    const Matrix4x4f flipZ = ScaleMatrix(1.0f, 1.0f, -1.0f);
    result.texture = TranslateMatrix(0.5f, 0.5f, 0.0f) * projection * flipZ * ScaleMatrix(0.5f, 0.5f, 1.0f) *
                     worldToProjector;
    const float inverseFar = 1.0f / m_FarClipPlane;
    result.distance = DepthRowMatrix() * ScaleMatrix(inverseFar, inverseFar, inverseFar) * worldToProjector;
    const float inverseSpan = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    result.clip = DepthRowMatrix() * ScaleMatrix(inverseSpan, inverseSpan, inverseSpan) *
                  TranslateMatrix(-m_NearClipPlane, -m_NearClipPlane, -m_NearClipPlane) * worldToProjector;
    result.frustum = projection * flipZ * worldToProjector;
    result.material = GetMaterial();
    if (result.material != nullptr)
    {
        result.shader = result.material->GetShader();
        if (result.shader != nullptr && result.shader->GetSubShaderCount() > 0)
            result.passCount = result.shader->GetSubShader(0).GetPassCount();
    }
    return result;
}

void Projector::RenderProjection(CullResults& cullResults)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || GetMaterial() == nullptr || cullResults.replacementShader != nullptr)
        return;
    Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr;
    GameObject* gameObject = GetGameObject();
    if (camera == nullptr || gameObject == nullptr || (camera->GetCullingMask() & (1u << gameObject->GetLayer())) == 0)
        return;
    DeviceMatrixScope savedMatrices(*device);
    const ProjectorMatrices matrices = ComputeProjectorMatrices();
    if (matrices.shader == nullptr)
        return;
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(matrices.frustum, planes);

    const DynamicArray<VisibleNode>& nodes = cullResults.GetVisibleNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const VisibleNode& node = nodes[i];
        if (node.renderer == nullptr || !AABBInsideFrustum(node.worldAABB, planes))
            continue;
        BaseRenderer& renderer = *node.renderer;
        if ((m_IgnoreLayers.m_Bits & (1u << renderer.GetLayer())) != 0)
            continue;
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            renderer.GetWorldAABB();
        const Matrix4x4f& world = renderer.GetWorldMatrix();
        SetBuiltinMatrix(*device, "_Projector", matrices.texture * world);
        SetBuiltinMatrix(*device, "_ProjectorDistance", matrices.distance * world);
        SetBuiltinMatrix(*device, "_ProjectorClip", matrices.clip * world);
        SetDeviceWorldMatrix(*device, world, renderer.GetTransformType());
        for (int pass = 0; pass < matrices.passCount; ++pass)
        {
            const ShaderChannelMap* channels = matrices.material->ApplyPassWithShader(pass, *matrices.shader, -1);
            if (channels == nullptr)
                continue;
            const int32_t slotCount = renderer.GetMaterialCount();
            for (int32_t slot = 0; slot < slotCount; ++slot)
            {
                Material* slotMaterial = renderer.GetMaterial(slot);
                Shader* slotShader = slotMaterial != nullptr ? slotMaterial->GetShaderIfExists() : nullptr;
                if (slotShader != nullptr && slotShader->GetIgnoreProjector())
                    continue;
                renderer.Render(renderer.GetSubMeshIndex(slot), *channels);
            }
        }
    }
}

void Projector::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Projector::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Projector::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void Projector::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void Projector::InitializeClass()
{
    RegisterRenamedFieldsOfClass(kClassName);
}

void Projector::RegisterClassCallbacks()
{
    ClassRegistration<Projector>::RegisterClassCallbacks(&Projector::InitializeClass);
}
