#include "Runtime/Renderers/SpriteRenderer.h"

#include "Runtime/Foundation/Math/TransformType.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Renderers/CameraFacingStrip.h"
#include "Runtime/Renderers/SpriteRendererAnimationBinding.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <bit>
#include <cmath>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SpriteRenderer)

namespace
{
int32_t g_DefaultMaterialID = 0;
SpriteRendererAnimationBinding* g_AnimationBinding = nullptr;

// Stores `count` floats under the name in the renderer's own values, in place when a record of
// that name, size and kind exists, else as a new record.
void StoreRendererValues(RendererPropertyStorage& storage, int32_t nameID, const float* values, uint8_t count,
                         bool isTexture = false)
{
    for (const CustomPropertyRecord& record : storage.records)
    {
        if (record.nameID == nameID && record.rows == 1 && record.columns == count && record.isTexture == isTexture)
        {
            std::copy(values, values + count, storage.values.begin() + record.offset);
            return;
        }
    }
    CustomPropertyRecord record;
    record.nameID = nameID;
    record.rows = 1;
    record.columns = count;
    record.isTexture = isTexture;
    record.offset = static_cast<int32_t>(storage.values.size());
    storage.records.push_back(record);
    storage.values.insert(storage.values.end(), values, values + count);
}
} // namespace

float SpriteGammaToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

SpriteRendererAnimationBinding* GetSpriteRendererAnimationBinding()
{
    return g_AnimationBinding;
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode)
{
}

SpriteRenderer::~SpriteRenderer()
{
    delete m_TextureProperties;
}

void SpriteRenderer::RegisterClassCallbacks()
{
    ClassRegistration<SpriteRenderer>::RegisterClassCallbacks(&InitializeClass, nullptr, &CleanupClass);
}

void SpriteRenderer::InitializeClass()
{
    if (GetCustomAnimationBinding(kCustomBindingSprite) == g_AnimationBinding)
        RegisterCustomAnimationBinding(0, kCustomBindingSprite, nullptr);
    delete g_AnimationBinding;
    g_AnimationBinding = new SpriteRendererAnimationBinding();
    RegisterCustomAnimationBinding(kClassID, kCustomBindingSprite, g_AnimationBinding);
    CallbackArray& graphicsReady = GetGlobalCallbacks()[GlobalCallbacks::kDidInitializeGraphics];
    graphicsReady.Unregister(&FindDefaultSpriteMaterial);
    graphicsReady.Register(&FindDefaultSpriteMaterial);
}

void SpriteRenderer::CleanupClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidInitializeGraphics].Unregister(&FindDefaultSpriteMaterial);
    // The slot must not keep a freed binding.
    if (GetCustomAnimationBinding(kCustomBindingSprite) == g_AnimationBinding)
        RegisterCustomAnimationBinding(0, kCustomBindingSprite, nullptr);
    delete g_AnimationBinding;
    g_AnimationBinding = nullptr;
    g_DefaultMaterialID = 0;
}

Material* SpriteRenderer::GetDefaultSpriteMaterial()
{
    if (g_DefaultMaterialID == 0)
        return nullptr;
    Object* object = DereferenceInstanceID(g_DefaultMaterialID);
    return object != nullptr && object->GetClassID() == Material::kClassID ? static_cast<Material*>(object) : nullptr;
}

void SpriteRenderer::FindDefaultSpriteMaterial()
{
    Material* material = GetBuiltinResourceTable().GetResource<Material>(kDefaultMaterialName);
    g_DefaultMaterialID = material != nullptr ? material->GetInstanceID() : 0;
}

void SpriteRenderer::Awaken(AwakeMode mode)
{
    Renderer::Awaken(mode);
    MarkBoundsDirty();
    UpdateTextureProperties();
}

void SpriteRenderer::SmartReset()
{
    Renderer::SmartReset();
    SetMaterialCount(1);
    SetMaterialPPtr(0, PPtr<Material>(GetDefaultSpriteMaterial()));
}

Sprite* SpriteRenderer::GetResolvedSprite() const
{
    if (m_Sprite.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(m_Sprite.GetInstanceID());
    return object != nullptr && object->GetClassID() == Sprite::kClassID ? static_cast<Sprite*>(object) : nullptr;
}

void SpriteRenderer::SetSprite(int32_t instanceID)
{
    if (m_Sprite.GetInstanceID() == instanceID)
        return;
    m_Sprite = PPtr<Sprite>(instanceID);
    MarkBoundsDirty();
    UpdateTextureProperties();
}

uint32_t SpriteRenderer::GetDrawingColor() const
{
    ColorRGBAf color = m_Color;
    if (QueryColorSpace() == 1)
    {
        color.r = SpriteGammaToLinear(color.r);
        color.g = SpriteGammaToLinear(color.g);
        color.b = SpriteGammaToLinear(color.b);
    }
    return ToColorRGBA(color).GetPacked();
}

void SpriteRenderer::UpdateTextureProperties()
{
    const Sprite* sprite = GetResolvedSprite();
    if (sprite == nullptr)
        return;
    if (m_TextureProperties == nullptr)
        m_TextureProperties = new ShaderPropertyBlock();
    const Texture2D* texture = sprite->GetTexture();
    const TextureID textureID = texture != nullptr ? texture->GetUnscaledTextureID() : 0;
    float texelSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (texture != nullptr)
    {
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = static_cast<float>(texture->GetDataWidth());
        texelSize[3] = static_cast<float>(texture->GetDataHeight());
    }
    const int32_t mainTex = FastPropertyName::FromString("_MainTex");
    const int32_t texelSizeName = FastPropertyName::FromString("_MainTex_TexelSize");
    m_TextureProperties->SetTexture(mainTex, TextureDimension::Tex2D, textureID);
    m_TextureProperties->SetVector(texelSizeName, texelSize);

    // The renderer's own values carry both too: the pass draws with the sprite's texture, and
    // batching tells sprites of different textures apart.
    RendererPropertyStorage& storage = GetOrCreatePropertyBlock();
    const float textureValue = std::bit_cast<float>(texture != nullptr ? texture->GetInstanceID() : 0);
    StoreRendererValues(storage, mainTex, &textureValue, 1, true);
    StoreRendererValues(storage, texelSizeName, texelSize, 4);
    CommitPropertyBlock();
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = GetResolvedSprite();
    m_LocalAABB = sprite != nullptr ? sprite->GetBounds() : AABB::zero;
}

void SpriteRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    if (m_TransformDirty)
    {
        // The batch bakes the whole matrix into the vertices, scale included.
        const int32_t type = transform->CalculateWorldMatrix(m_WorldMatrix);
        m_TransformType = (type & ~static_cast<int32_t>(kScaleKindMask)) | kNonUniformScaleTransform;
        m_InverseScale = 1.0f;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABBByCorners(m_LocalAABB, m_WorldMatrix);
}

void SpriteRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    const Sprite* sprite = GetResolvedSprite();
    GfxDevice* device = GetCurrentGfxDevice();
    if (sprite == nullptr || device == nullptr)
        return;
    const SpriteRenderData& data = sprite->GetRenderData();
    const uint32_t indexCount = data.GetIndexCount();
    const uint32_t vertexCount = data.GetVertexCount();
    if (indexCount == 0)
        return;
    const uint32_t mask = Sprite::GetBatchChannelMask(channels);
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireBlock(mask, vertexCount, indexCount, DynamicBlockTypeForTopology(GfxPrimitiveType::Triangles),
                          &vertices, &indices) ||
        vertices == nullptr || indices == nullptr)
        return;
    const bool normals = (mask & (1u << static_cast<int>(ShaderChannel::Normal))) != 0;
    const bool tangents = (mask & (1u << static_cast<int>(ShaderChannel::Tangent))) != 0;
    TransformSpriteVertices(static_cast<uint8_t*>(vertices), Matrix4x4f(), data.vertices.data(), vertexCount,
                            GetDrawingColor(), normals, tangents);
    std::copy(data.indices.begin(), data.indices.begin() + indexCount, static_cast<uint16_t*>(indices));
    vbo.ReleaseBlock(vertexCount, indexCount);
    if (const CustomPropertyBlock* block = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block);
    vbo.DrawBlock(channels);
}
