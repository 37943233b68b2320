#include "Runtime/Camera/Skybox.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <cstring>

namespace
{
constexpr int kSkyboxFaceCount = 6;
constexpr int kVerticesPerFace = 4;
// Depth terms that put every cube vertex just inside a far plane at infinity.
constexpr float kInfiniteFarDepth = -0.999999f;
constexpr float kInfiniteFarOffset = -1.999999f;
constexpr float kNearScale = 0.01f;
// The cube is this many far distances out, so that nothing of it is clipped at the near plane.
constexpr float kCubeScaleInFarDistances = 10.0f;
// The dynamic buffer's block of quads, drawn with its shared quad indices.
constexpr int kDynamicQuadBlock = 2;
constexpr uint32_t kPositionAndFirstUV =
    (1u << static_cast<int>(ShaderChannel::Vertex)) | (1u << static_cast<int>(ShaderChannel::TexCoord0));
} // namespace

const float kSkyboxCubeVertices[24][5] = {
    {-1, 1, 1, 0, 1},   {1, 1, 1, 1, 1},    {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},
    {1, 1, -1, 0, 1},   {-1, 1, -1, 1, 1},  {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},
    {1, 1, 1, 0, 1},    {1, 1, -1, 1, 1},   {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},
    {-1, 1, -1, 0, 1},  {-1, 1, 1, 1, 1},   {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0},
    {-1, 1, -1, 0, 1},  {1, 1, -1, 1, 1},   {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},
    {-1, -1, 1, 0, 1},  {1, -1, 1, 1, 1},   {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0},
};

Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox;
}

void Skybox::SetMaterial(Material* material)
{
    m_CustomSkybox = PPtr<Material>(material);
}

void Skybox::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Skybox::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Skybox::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void Skybox::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void Skybox::RegisterClassCallbacks()
{
    ClassRegistration<Skybox>::RegisterClassCallbacks();
}

Matrix4x4f SkyboxProjection(const Camera& camera)
{
    const float nearPlane = kNearScale * camera.GetNear();
    Matrix4x4f projection;
    if (camera.GetOrthographic())
    {
        projection.SetIdentity();
        projection.Get(2, 2) = kInfiniteFarDepth;
        projection.Get(2, 3) = kInfiniteFarOffset * nearPlane;
        projection.Get(3, 2) = -1.0f;
        projection.Get(3, 3) = 1.0f;
        return projection;
    }
    projection = camera.GetProjectionWithNear(nearPlane);
    projection.Get(2, 2) = kInfiniteFarDepth;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = kInfiniteFarOffset * nearPlane;
    return projection;
}

void DrawSkyboxMaterial(Material* material, const Camera& camera)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    Shader* shader = material->GetShader();
    if (shader == nullptr || !shader->GetShaderForDrawing().PrepareForDevice(*device))
        return;
    DeviceMatrixScope savedMatrices(*device);

    const float scale = kCubeScaleInFarDistances * camera.GetFar();
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    world.SetPosition(camera.GetPosition());
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(SkyboxProjection(camera));

    SubShader* active = shader->GetShaderForDrawing().GetActiveSubShader();
    const int passCount = active != nullptr ? active->GetPassCount() : 0;
    if (passCount == kSkyboxFaceCount)
    {
        DynamicVBO& buffer = device->GetDynamicVBO();
        for (int face = 0; face < kSkyboxFaceCount; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!buffer.AcquireBlock(kPositionAndFirstUV, kVerticesPerFace, 0, kDynamicQuadBlock, &vertices, &indices))
                continue;
            std::memcpy(vertices, kSkyboxCubeVertices[face * kVerticesPerFace], sizeof(float) * 5 * kVerticesPerFace);
            buffer.ReleaseBlock(kVerticesPerFace, 0);
            const ShaderChannelMap* channels = material->ApplyPassWithShader(face, *shader, -1);
            if (channels != nullptr)
                buffer.DrawBlock(*channels);
        }
        return;
    }
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (material->ApplyPassWithShader(pass, *shader, -1) == nullptr)
            continue;
        device->ImmediateBegin(GfxPrimitiveType::Quads);
        for (const float* vertex : kSkyboxCubeVertices)
        {
            device->ImmediateTexCoordAll(vertex[0], vertex[1], vertex[2]);
            device->ImmediateVertex(vertex[0], vertex[1], vertex[2]);
        }
        device->ImmediateEnd();
    }
}
