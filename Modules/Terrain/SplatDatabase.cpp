#include "Modules/Terrain/SplatDatabase.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int32_t kLayersPerAlphamap = 4;
constexpr int32_t kSplatClampWrapMode = 1;
constexpr int32_t kBasemapHideFlags = 13;
// Weights beyond this many bytes are refused rather than allocated.
constexpr int64_t kMaxWeightBytes = int64_t(1) << 30;

// A float to int truncating toward zero, with what has no int value (not a number, beyond the
// range) pinned instead of left undefined: tile sizes of 0 make infinite repetitions.
int32_t Truncate(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

Texture2D* ResolveTextureThreadSafe(PPtr<Texture2D> reference)
{
    Object* object = ResolveInstanceIDThreadSafe(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), Texture2D::kClassID)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

// One layer's walk over its texture in 16.16 fixed point.
struct LayerSampler
{
    std::vector<uint32_t> texels;
    uint32_t width = 1;
    uint32_t maskX = 0;
    uint32_t maskZ = 0;
    uint32_t stepX = 0;
    uint32_t stepZ = 0;
    uint32_t startX = 0;
    uint32_t positionX = 0;
    uint32_t positionZ = 0;
    const uint32_t* row = nullptr;
};
} // namespace

SplatDatabase::~SplatDatabase()
{
    if (m_Basemap != nullptr)
        DeleteObject(m_Basemap);
    m_Basemap = nullptr;
}

int32_t SplatDatabase::ContextID() const
{
    return m_TerrainData->GetInstanceID();
}

Texture2D* SplatDatabase::GetAlphaTexture(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return ResolveTextureThreadSafe(m_AlphaTextures[size_t(index)]);
}

Texture2D* SplatDatabase::CreateAlphaTexture(size_t index, float red, float green, float blue, float alpha)
{
    const int32_t resolution = m_AlphamapResolution;
    if (resolution < 1 || resolution > kMaxResolution)
        return nullptr;
    auto* texture = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    if (!texture->Resize(resolution, resolution, kTexFormatARGB32, true))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(kSplatClampWrapMode);
    ImageView image;
    if (!texture->GetImageView(0, 0, image))
        ReportLogMessage("Unable to retrieve image reference", 0, "", 0, kLogModeError, ContextID());
    else
    {
        const auto toByte = [](float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // ARGB32 bytes: alpha, red, green, blue.
        const uint8_t texel[4] = {toByte(alpha), toByte(red), toByte(green), toByte(blue)};
        for (int32_t y = 0; y < image.GetHeight(); ++y)
        {
            uint8_t* row = image.GetPixels() + size_t(y) * size_t(image.GetRowBytes());
            for (int32_t x = 0; x < image.GetWidth(); ++x)
                std::memcpy(row + size_t(x) * 4, texel, 4);
        }
        texture->UpdateImageData();
    }
    texture->SetName(FormatString("SplatAlpha %u", unsigned(index)).c_str());
    return texture;
}

void SplatDatabase::Awaken(int32_t awakeMode)
{
    constexpr int32_t kLoadingThreadRan = 2;
    if ((awakeMode & kLoadingThreadRan) != 0)
        return;
    const size_t needed = (m_Splats.size() + kLayersPerAlphamap - 1) / kLayersPerAlphamap;
    // A list shorter than its layers need is read to ceil(layers / 4) entries below and by the
    // materials: it is made long enough first.
    if (m_AlphaTextures.size() < needed)
        m_AlphaTextures.resize(needed);
    for (size_t k = 0; k < needed; ++k)
    {
        if (GetAlphaTexture(int32_t(k)) != nullptr)
            continue;
        Texture2D* created = k == 0 ? CreateAlphaTexture(k, 1.0f, 0.0f, 0.0f, 0.0f) : CreateAlphaTexture(k, 0, 0, 0, 0);
        m_AlphaTextures[k] = PPtr<Texture2D>(created != nullptr ? created->GetInstanceID() : 0);
    }
    m_BasemapDirty = true;
}

void SplatDatabase::GetAlphamaps(DynamicArray<uint8_t>& out)
{
    const size_t alphamaps = m_AlphaTextures.size();
    for (size_t k = 0; k < alphamaps; ++k)
    {
        const Texture2D* texture = GetAlphaTexture(int32_t(k));
        if (texture == nullptr)
        {
            ReportLogMessage(FormatString("splatdatabase alphamap %d is null", int(k)).c_str(), 0, "", 0, kLogModeError,
                             ContextID());
            continue;
        }
        if (texture->GetDataWidth() == m_AlphamapResolution)
            continue;
        if (k == 0)
        {
            ReportLogMessage(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap resolution "
                                          "setting: please resave the terrain asset.",
                                          int(k))
                                 .c_str(),
                             0, "", 0, kLogModeWarning, ContextID());
            m_AlphamapResolution = texture->GetDataWidth();
        }
        else
            ReportLogMessage(FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap "
                                          "textures.",
                                          int(k))
                                 .c_str(),
                             0, "", 0, kLogModeError, ContextID());
    }
    const int64_t resolution = m_AlphamapResolution;
    const int64_t layers = int64_t(m_Splats.size());
    out.ResizeUninitialized(0);
    if (resolution < 1 || resolution > kMaxResolution || layers * resolution * resolution > kMaxWeightBytes)
    {
        ReportLogMessage(FormatString("splatdatabase alphamap resolution %d is out of range", int(resolution)).c_str(),
                         0, "", 0, kLogModeError, ContextID());
        return;
    }
    const size_t texels = size_t(resolution * resolution);
    out.ResizeWithValue(texels * size_t(layers), 0);
    DynamicArray<ColorRGBA> scratch(kMemTempAlloc);
    for (size_t k = 0; k < alphamaps && int64_t(k) * kLayersPerAlphamap < layers; ++k)
    {
        const Texture2D* texture = GetAlphaTexture(int32_t(k));
        const bool valid = texture != nullptr && texture->GetDataWidth() == resolution &&
                           texture->GetDataHeight() == resolution;
        scratch.ResizeUninitialized(texels);
        if (!valid || !texture->GetPixels32Level(0, scratch.data()))
        {
            ReportLogMessage(FormatString("splatdatabase alphamap %d is invalid", int(k)).c_str(), 0, "", 0,
                             kLogModeError, ContextID());
            continue;
        }
        const size_t first = k * kLayersPerAlphamap;
        const size_t channels = std::min<size_t>(kLayersPerAlphamap, size_t(layers) - first);
        const auto* bytes = reinterpret_cast<const uint8_t*>(scratch.data());
        // Four layers in one alphamap are its texels as they stand.
        if (size_t(layers) == kLayersPerAlphamap)
        {
            std::memcpy(out.data(), bytes, texels * kLayersPerAlphamap);
            continue;
        }
        uint8_t* target = out.data() + first;
        for (size_t t = 0; t < texels; ++t, target += size_t(layers), bytes += 4)
            for (size_t c = 0; c < channels; ++c)
                target[c] = bytes[c];
    }
}

void SplatDatabase::RecalculateBasemap(bool upload)
{
    // The loading thread may read the terrain data before the textures its layers and alphamaps
    // name are there, and resolving them then would read them a second time; the base map waits
    // for the awakening on the main thread, which finds them (and reports those truly missing).
    if (!upload)
    {
        const auto absent = [](PPtr<Texture2D> texture) {
            return !texture.IsNull() && FindObjectByInstanceIDLocked(texture.GetInstanceID()) == nullptr;
        };
        bool waiting = std::any_of(m_AlphaTextures.begin(), m_AlphaTextures.end(), absent);
        for (const SplatPrototype& prototype : m_Splats)
            waiting = waiting || absent(prototype.texture);
        if (waiting)
        {
            m_BasemapDirty = true;
            return;
        }
    }
    const int32_t resolution = m_BaseMapResolution;
    if (resolution < 1 || resolution > kMaxResolution)
    {
        ReportLogMessage(FormatString("splatdatabase base map resolution %d is out of range", int(resolution)).c_str(), 0,
                         "", 0, kLogModeError, ContextID());
        m_BasemapDirty = false;
        return;
    }
    if (m_Basemap == nullptr)
    {
        m_Basemap = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
        if (m_Basemap == nullptr)
            return;
        m_Basemap->Reset();
        m_Basemap->InitTexture(resolution, resolution, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0);
    }
    else if (m_Basemap->GetDataWidth() != resolution || m_Basemap->GetDataHeight() != resolution ||
             m_Basemap->GetTextureFormat() != kTexFormatRGBA32 || !m_Basemap->HasMipMap())
        m_Basemap->Resize(resolution, resolution, kTexFormatRGBA32, true);
    ImageView image;
    if (!m_Basemap->GetImageView(0, 0, image))
        return;

    const Vector3f size = m_TerrainData->GetHeightmap().GetSize();
    const size_t layers = m_Splats.size();
    std::vector<LayerSampler> samplers(layers);
    int32_t colorSpace = 0;
    for (size_t i = 0; i < layers; ++i)
    {
        const SplatPrototype& prototype = m_Splats[i];
        LayerSampler& sampler = samplers[i];
        const float repeatX = size.x / prototype.tileSize.x;
        const float repeatZ = size.z / prototype.tileSize.y;
        const Texture2D* texture = ResolveTextureThreadSafe(prototype.texture);
        if (texture == nullptr)
        {
            ReportLogMessage(FormatString("Terrain splat %d is null.", int(i)).c_str(), 0, "", 0, kLogModeError,
                             ContextID());
            sampler.texels.assign(1, 0xFFFFFFFFu);
            continue;
        }
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
        const int64_t perTileX = std::max(1, Truncate(double(resolution) / repeatX));
        const int64_t perTileZ = std::max(1, Truncate(double(resolution) / repeatZ));
        const int64_t texelCount = int64_t(texture->GetDataWidth()) * texture->GetDataHeight() / (perTileX * perTileZ);
        const int32_t mip = std::clamp(Truncate(std::log2(double(texelCount)) * 0.5), 0,
                                       std::max(texture->CountMipmaps() - 1, 0));
        const int32_t minimum = GetMinimumDecodeBlock(texture->GetTextureFormat());
        const uint32_t width = uint32_t(std::max(texture->GetDataWidth() >> mip, minimum));
        const uint32_t height = uint32_t(std::max(texture->GetDataHeight() >> mip, minimum));
        sampler.texels.assign(size_t(width) * height, 0u);
        if (!texture->GetPixels32Level(mip, reinterpret_cast<ColorRGBA*>(sampler.texels.data())))
        {
            std::fill(sampler.texels.begin(), sampler.texels.end(), 0u);
            ReportLogMessage("Failed to get pixels of splat texture", 0, "", 0, kLogModeError, ContextID());
        }
        sampler.width = width;
        sampler.maskX = (width << 16) - 1;
        sampler.maskZ = (height << 16) - 1;
        sampler.stepX = uint32_t(Truncate(double(repeatX) * width / resolution * 65536.0));
        sampler.stepZ = uint32_t(Truncate(double(repeatZ) * height / resolution * 65536.0));
        const int32_t offsetX = Truncate(double(repeatX) * (prototype.tileOffset.x / size.x) * width * 65536.0);
        const int32_t offsetZ = Truncate(double(repeatZ) * (prototype.tileOffset.y / size.z) * height * 65536.0);
        sampler.startX = (uint32_t(offsetX) + uint32_t(int32_t(sampler.stepX) / 2)) & sampler.maskX;
        sampler.positionZ = (uint32_t(offsetZ) + uint32_t(int32_t(sampler.stepZ) / 2)) & sampler.maskZ;
    }
    m_Basemap->SetColorSpaceNoApply(colorSpace);

    auto* out = reinterpret_cast<uint32_t*>(image.GetPixels());
    if (layers == 0)
        std::memset(out, 0xFF, size_t(resolution) * size_t(resolution) * 4);
    else
    {
        DynamicArray<uint8_t> weights(kMemTempAlloc);
        GetAlphamaps(weights);
        int64_t alphaResolution = m_AlphamapResolution;
        if (weights.empty())
        {
            // No weights could be read: every layer weighs nothing.
            alphaResolution = 1;
            weights.ResizeWithValue(layers, 0);
        }
        const uint32_t alphaStep = uint32_t((alphaResolution << 16) / resolution);
        uint32_t alphaRow = 0;
        for (int32_t r = 0; r < resolution; ++r, alphaRow += alphaStep)
        {
            for (LayerSampler& sampler : samplers)
            {
                sampler.positionX = sampler.startX;
                sampler.row = sampler.texels.data() + size_t(sampler.positionZ >> 16) * sampler.width;
            }
            const uint8_t* weightRow = weights.data() + size_t(alphaResolution) * (alphaRow >> 16) * layers;
            uint32_t* target = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                           size_t(r) * size_t(image.GetRowBytes()));
            uint32_t alphaColumn = 0;
            for (int32_t c = 0; c < resolution; ++c, alphaColumn += alphaStep)
            {
                const uint8_t* weight = weightRow + size_t(alphaColumn >> 16) * layers;
                uint32_t sum = 0;
                for (size_t i = 0; i < layers; ++i)
                {
                    LayerSampler& sampler = samplers[i];
                    const uint32_t texel = sampler.row[sampler.positionX >> 16];
                    const uint32_t a = weight[i];
                    sum += ((((texel & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) | ((((texel >> 8) & 0xFF00FFu) * a) & 0xFF00u);
                    sampler.positionX = (sampler.positionX + sampler.stepX) & sampler.maskX;
                }
                target[c] = sum;
            }
            for (LayerSampler& sampler : samplers)
                sampler.positionZ = (sampler.positionZ + sampler.stepZ) & sampler.maskZ;
        }
    }
    m_Basemap->RebuildMipMap();
    if (upload)
        UploadBasemap();
    m_BasemapDirty = false;
}

bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BasemapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap()
{
    if (m_Basemap == nullptr)
        return;
    if (m_Basemap->GetInstanceID() == 0)
    {
        AssignNewInstanceID(m_Basemap);
        m_Basemap->SetHideFlags(kBasemapHideFlags);
        m_Basemap->SetWrapMode(kSplatClampWrapMode);
    }
    m_Basemap->Awaken(AwakeMode::ManagerFromCode);
}
