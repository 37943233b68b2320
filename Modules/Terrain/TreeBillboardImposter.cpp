#include "Modules/Terrain/TreeBillboardImposter.h"

#include "Modules/Terrain/TreeDatabase.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{
// Hidden and never saved: the camera and texture belong to the imposter.
constexpr int32_t kCameraHideFlags = 13;
constexpr int32_t kTextureHideFlags = 4;
constexpr uint32_t kClearSolidColor = 2;
constexpr uint32_t kClearNothing = 4;
// Binds the camera's target and leaves the device as the render left it: the viewing camera's
// culling goes on afterwards and sets its own state.
constexpr int32_t kImposterRenderFlags = kRenderFlagSetRenderTarget | kRenderFlagDontRestoreState;
// A tenth of a degree, in radians.
constexpr float kTurnThreshold = 0.0017453292f;
constexpr float kDegreesPerRadian = 57.295776f;

float StripShare(float aspectRatio)
{
    return float(TreeBillboardImposter::kStripHeight) * std::min(aspectRatio, 1.0f);
}

float StripTotal(const std::vector<float>& aspectRatios)
{
    float sum = 0.0f;
    for (float aspect : aspectRatios)
        sum += StripShare(aspect) + 1.0f;
    return sum;
}

bool OnMetal()
{
    const GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal;
}

RenderTexture* MakeTexture(int32_t width, int32_t height)
{
    auto* texture = NewUnawakenedEngineObject<RenderTexture>(kMemTexture);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kTextureHideFlags);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    texture->SetSRGBReadWrite(IsLinearColorSpace());
    // Only Metal filters render texture mip maps here; the billboards of the other devices read
    // the top level.
    texture->SetMipMap(OnMetal());
    texture->GetSettingsForWriting().m_MipBias = -1.0f;
    texture->SetName("Tree Imposter Texture");
    texture->Awaken(AwakeMode::CreatedFromCode);
    texture->Create();
    return texture;
}

// The difference wrapped into (-pi, pi], so that 359.95 to 0.02 degrees is a small turn.
float WrappedDifference(float now, float before)
{
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    float difference = now - before;
    difference -= kTwoPi * std::floor(difference / kTwoPi);
    if (difference > std::numbers::pi_v<float>)
        difference -= kTwoPi;
    return difference;
}

bool PassDrawsImposter(const Material& material, int32_t pass)
{
    Shader* shader = material.GetShader();
    SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    if (subShader == nullptr || pass >= int32_t(subShader->passes.size()))
        return true;
    switch (subShader->GetPass(pass).GetLightMode())
    {
    case ShaderLightMode::ForwardAdd:
    case ShaderLightMode::PrePassBase:
    case ShaderLightMode::PrePassFinal:
    case ShaderLightMode::ShadowCaster:
    case ShaderLightMode::ShadowCollector:
        return false;
    default:
        return true;
    }
}
} // namespace

int32_t TreeImposterAtlasWidth(const std::vector<float>& aspectRatios)
{
    const auto c = static_cast<uint32_t>(StripTotal(aspectRatios) + 0.5f);
    uint32_t d = 1;
    while (d < c)
        d <<= 1;
    const uint32_t below = d / 2;
    const uint32_t width = below > 0 && c - below < d - c ? below : d;
    return int32_t(std::min<uint32_t>(width, TreeBillboardImposter::kMaximumWidth));
}

std::vector<Rectf> TreeImposterAtlasAreas(const std::vector<float>& aspectRatios, int32_t width)
{
    const float sum = StripTotal(aspectRatios);
    const float texel = 1.0f / float(width);
    std::vector<Rectf> areas;
    areas.reserve(aspectRatios.size());
    float offset = 0.0f;
    for (float aspect : aspectRatios)
    {
        const float share = StripShare(aspect) / sum;
        areas.emplace_back(offset + texel, 0.0f, share - 2.0f * texel, 1.0f);
        offset += share;
    }
    return areas;
}

void TreeImposterPitchFactors(float pitch, float& offset, float& squash)
{
    float degrees = pitch * 180.0f / std::numbers::pi_v<float>;
    if (degrees > 90.0f)
        degrees -= 360.0f;
    offset = 1.0f - std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
    const float steep = std::abs(degrees);
    squash = 0.0f;
    if (steep >= 40.0f)
    {
        const float f = std::clamp((steep - 40.0f) / 50.0f, 0.0f, 1.0f);
        squash = 3.0f * f * f - 2.0f * f * f * f;
    }
    squash = std::max(squash, 0.1f);
}

TreeBillboardImposter::TreeBillboardImposter(const TreeDatabase& database)
    : m_Database(&database),
      m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity())
{
    if (!RenderTexture::IsUsable())
        return;
    m_Supported = true;
    std::vector<float> aspects;
    for (const TreeDatabase::Prototype& prototype : database.GetPrototypes())
        aspects.push_back(prototype.treeAspectRatio);
    const int32_t width = TreeImposterAtlasWidth(aspects);
    m_Areas = TreeImposterAtlasAreas(aspects, width);
    m_Texture = MakeTexture(width, kStripHeight);

    GameObject* gameObject =
        CreateGameObjectWithComponentsAndFlags("Imposter Camera", true, kCameraHideFlags, "Camera", nullptr);
    Component* component = gameObject != nullptr ? gameObject->FindComponentExact(Camera::kClassID) : nullptr;
    if (component == nullptr)
        return;
    m_Camera = static_cast<Camera*>(component);
    m_Camera->SetTargetTexture(m_Texture != nullptr ? m_Texture->GetInstanceID() : 0);
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
    m_Camera->SetOrthographic(true);
    m_Camera->SetCullingMask(0);
    // It renders only when the imposter asks.
    m_Camera->SetEnabled(false);
}

TreeBillboardImposter::~TreeBillboardImposter()
{
    if (m_Camera != nullptr)
        DestroyObjectChecked(m_Camera->GetGameObject(), false);
    if (m_Texture != nullptr)
        DeleteObject(m_Texture);
}

bool TreeBillboardImposter::UpdateImposters(Camera& camera)
{
    if (m_Camera == nullptr || m_Texture == nullptr)
        return false;
    bool madeTexture = false;
    if (m_Texture->GetSRGBReadWrite() != IsLinearColorSpace())
    {
        RenderTexture* texture = MakeTexture(m_Texture->GetWidth(), m_Texture->GetHeight());
        if (texture != nullptr)
        {
            m_Camera->SetTargetTexture(texture->GetInstanceID());
            DeleteObject(m_Texture);
            m_Texture = texture;
            madeTexture = true;
        }
    }

    Transform* viewing = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    const Vector3f angles =
        viewing != nullptr ? QuaternionToEuler(viewing->GetRotation()) : Vector3f(0.0f, 0.0f, 0.0f);
    const float pitch = angles.x;
    const float yaw = angles.y;
    if (m_Texture->IsCreated() && !madeTexture && std::isfinite(m_LastPitch) && std::isfinite(m_LastYaw) &&
        std::abs(WrappedDifference(pitch, m_LastPitch)) < kTurnThreshold &&
        std::abs(WrappedDifference(yaw, m_LastYaw)) < kTurnThreshold)
        return madeTexture;
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    ++m_RenderCount;

    Transform* transform = m_Camera->GetGameObject()->GetTransform();
    transform->SetLocalEulerAngles(Vector3f(pitch * kDegreesPerRadian, yaw * kDegreesPerRadian, 0.0f));
    const Matrix4x4f& cameraToWorld = m_Camera->GetCameraToWorldMatrix();
    m_CameraRight = Vector4f(cameraToWorld[0], cameraToWorld[1], cameraToWorld[2], cameraToWorld[3]);
    m_CameraUp = Vector4f(cameraToWorld[4], cameraToWorld[5], cameraToWorld[6], cameraToWorld[7]);
    m_CameraFront = Vector4f(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10], cameraToWorld[11]);

    CameraRegistry& registry = GetCameraRegistry();
    Camera* current = registry.GetCurrentCamera();
    RenderTexture* target = GetActiveRenderTexture();
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    m_Camera->SetClearFlags(kClearSolidColor);
    // With nothing in its culling mask this only clears the texture to the background.
    m_Camera->RenderStandalone(kImposterRenderFlags, nullptr, std::string());
    for (size_t i = 0; i < m_Areas.size() && i < m_Database->GetPrototypes().size(); ++i)
        RenderPrototype(int32_t(i));
    // The viewing camera's culling goes on: it finds its target as it left it.
    RenderTexture::BindAsTarget(target, 0, 0, 0);
    registry.SetCurrentCamera(current);
    return madeTexture;
}

void TreeBillboardImposter::RenderPrototype(int32_t index)
{
    const TreeDatabase::Prototype& prototype = m_Database->GetPrototypes()[size_t(index)];
    Mesh* mesh = ResolveObjectOfClass(prototype.mesh);
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform* transform = m_Camera->GetGameObject()->GetTransform();
    const Vector3f back = transform->TransformDirection(
        Vector3f(0.0f, 0.0f, -2.0f * (prototype.treeHeight + prototype.treeWidth)));
    transform->SetPosition(Vector3f(0.0f, prototype.treeVisibleHeight - 0.5f * prototype.treeHeight, 0.0f) + back);
    m_Camera->SetClearFlags(kClearNothing);
    m_Camera->SetNormalizedViewportRect(m_Areas[size_t(index)]);
    m_Camera->SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    m_Camera->SetOrthographicSize(0.5f * std::max(prototype.treeHeight, prototype.treeWidth));
    m_Camera->RenderStandalone(kImposterRenderFlags, nullptr, std::string());

    static const int32_t color = FastPropertyName::FromString("_Color");
    static const int32_t halfOverCutoff = FastPropertyName::FromString("_HalfOverCutoff");
    static const int32_t bendTree = FastPropertyName::FromString("_TerrainEngineBendTree");
    const Matrix4x4f identity;
    const Matrix4x4f atOrigin;
    for (size_t i = 0; i < prototype.imposterMaterials.size(); ++i)
    {
        Material* material = prototype.imposterMaterials[i];
        if (material == nullptr)
            continue;
        material->SetColor(color, prototype.originalMaterialColors[i]);
        material->SetFloat(halfOverCutoff, prototype.inverseAlphaCutoff[i]);
        material->SetMatrix(bendTree, identity.GetPtr());
        for (int32_t pass = 0; pass < material->GetPassCount(); ++pass)
        {
            if (!PassDrawsImposter(*material, pass))
                continue;
            if (const ShaderChannelMap* channels = material->ApplyPass(pass))
                DrawMeshWithMatrix(*channels, *mesh, atOrigin, int32_t(i), 0);
        }
    }
}

void TreeBillboardImposter::GetPitchFactors(float& offset, float& squash) const
{
    TreeImposterPitchFactors(m_LastPitch, offset, squash);
}
