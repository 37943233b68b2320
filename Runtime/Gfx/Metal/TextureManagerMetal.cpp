#include "Runtime/Gfx/Metal/TextureManagerMetal.h"

#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalSampler.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/Metal/TextureFormatsMetal.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageBlitter.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr int kMetalTextureType2D = 2;
constexpr int kMetalTextureTypeCube = 5;
constexpr int kMetalTextureType3D = 7;
constexpr uint32_t kMaxSamplerAnisotropy = 16;

void ReportMetalTextureError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

bool IsPVRTCFormat(int format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

// Writes one image of data (in the engine format) into the texture, converted to the upload
// format first when that differs.
void WriteMetalImage(MTLTexture& texture, int level, int slice, int z, int x, int y, const uint8_t* data, int width,
                     int height, int format, int uploadFormat)
{
    std::unique_ptr<uint8_t[]> converted;
    if (uploadFormat != format)
    {
        converted.reset(new uint8_t[GetTextureImageSize(width, height, uploadFormat)]);
        const ImageView source(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(data));
        BlitImage(ImageView(width, height, GetRowBytes(width, uploadFormat), uploadFormat, converted.get()), source,
                  kBlitModeCopy);
        data = converted.get();
    }
    const bool pvrtc = IsPVRTCFormat(uploadFormat);
    const uint32_t bytesPerRow = pvrtc ? 0 : static_cast<uint32_t>(GetTextureImageSize(width, 1, uploadFormat));
    const uint32_t bytesPerImage = pvrtc ? 0 : static_cast<uint32_t>(GetTextureImageSize(width, height, uploadFormat));
    MTLRegion region{{static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z)},
                     {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1}};
    texture.replaceRegion(region, static_cast<uint32_t>(level), static_cast<uint32_t>(slice), data, bytesPerRow,
                          bytesPerImage);
}
} // namespace

uint32_t MetalSamplerKey(const TextureRecordMetal& record)
{
    return uint32_t(record.filter) | uint32_t(record.wrap) << 8 | uint32_t(record.anisotropy) << 16 |
           uint32_t(record.flags) << 24;
}

size_t EstimateMetalTextureBytes(int width, int height, int depth, int format, int mipCount, bool cube)
{
    double bytes = static_cast<double>(GetDeviceImageSize(width, height, format));
    if (mipCount > 1)
        bytes *= 1.33;
    if (cube)
        bytes *= 6.0;
    bytes *= std::max(depth, 1);
    return static_cast<size_t>(bytes);
}

TextureManagerMetal::TextureManagerMetal(MTLDevice* device, const MTLClass* textureDescriptorClass,
                                         const MTLClass* samplerDescriptorClass)
    : m_Device(device), m_TextureDescriptorClass(textureDescriptorClass), m_SamplerDescriptorClass(samplerDescriptorClass)
{
    m_Textures.set_empty_key(INT32_MIN);
    m_Textures.set_deleted_key(INT32_MIN + 1);
}

TextureManagerMetal::~TextureManagerMetal()
{
    Clear();
}

void TextureManagerMetal::Clear()
{
    for (auto& entry : m_Textures)
    {
        ReleaseTexture(*entry.second);
        m_Pool.Free(entry.second);
    }
    m_Textures.clear();
    for (auto& entry : m_Samplers)
        MetalRelease(entry.second);
    m_Samplers.clear();
    MetalRelease(m_Placeholder);
    m_Placeholder = nullptr;
}

void TextureManagerMetal::ReleaseTexture(TextureRecordMetal& record)
{
    if (record.texture == nullptr)
        return;
    if ((record.flags & kTextureRecordExternal) == 0)
        UnregisterExternalAllocation(record.texture);
    MetalRelease(record.texture);
    record.texture = nullptr;
}

const TextureRecordMetal* TextureManagerMetal::FindRecord(TextureID texture) const
{
    auto found = m_Textures.find(texture);
    return found != m_Textures.end() ? found->second : nullptr;
}

MTLTexture* TextureManagerMetal::GetMetalTexture(TextureID texture) const
{
    const TextureRecordMetal* record = FindRecord(texture);
    return record != nullptr ? record->texture : nullptr;
}

void TextureManagerMetal::SetMetalTextureForID(TextureID texture, MTLTexture* metalTexture, bool madeElsewhere)
{
    auto found = m_Textures.find(texture);
    if (found != m_Textures.end())
    {
        TextureRecordMetal& record = *found->second;
        MetalRetain(metalTexture);
        ReleaseTexture(record);
        record.texture = metalTexture;
        // The texture now in the record is not one the tracker counts.
        record.flags |= kTextureRecordExternal;
        return;
    }
    TextureRecordMetal* record = m_Pool.Allocate();
    MetalRetain(metalTexture);
    record->texture = metalTexture;
    record->flags = madeElsewhere ? kTextureRecordExternal : 0;
    m_Textures[texture] = record;
}

TextureRecordMetal* TextureManagerMetal::CreateMetalTextureRecord(MTLTexture* metalTexture)
{
    TextureRecordMetal* record = m_Pool.Allocate();
    MetalRetain(metalTexture);
    record->texture = metalTexture;
    record->flags = kTextureRecordExternal;
    return record;
}

void TextureManagerMetal::FreeRecord(TextureRecordMetal* record)
{
    if (record == nullptr)
        return;
    ReleaseTexture(*record);
    m_Pool.Free(record);
}

void TextureManagerMetal::SetMetalTextureParams(TextureID texture, int filter, int wrap, int anisotropy, bool hasMipmaps)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    TextureRecordMetal& record = *found->second;
    record.filter = static_cast<uint8_t>(std::clamp(filter, 0, 2));
    record.wrap = static_cast<uint8_t>(std::clamp(wrap, 0, 1));
    record.anisotropy = static_cast<uint8_t>(std::clamp(anisotropy, 0, 255));
    record.flags = static_cast<uint8_t>((record.flags & ~kTextureRecordHasMips) | (hasMipmaps ? kTextureRecordHasMips : 0));
}

MTLTexture* TextureManagerMetal::MakeTexture(const TextureShape& shape)
{
    if (shape.pixelFormat == MTLPixelFormatInvalid)
    {
        ReportMetalTextureError(FormatString("Texture format %d has no Metal pixel format", shape.format));
        return nullptr;
    }
    MTLTextureDescriptor* descriptor = MTLFrameworkBundle::Alloc<MTLTextureDescriptor>(m_TextureDescriptorClass);
    if (descriptor == nullptr || m_Device == nullptr)
    {
        MetalRelease(descriptor);
        return nullptr;
    }
    descriptor->setTextureType(static_cast<MTLTextureType>(shape.type));
    descriptor->setWidth(static_cast<uint32_t>(shape.width));
    descriptor->setHeight(static_cast<uint32_t>(shape.height));
    descriptor->setDepth(static_cast<uint32_t>(shape.type == kMetalTextureType3D ? shape.depth : 1));
    descriptor->setPixelFormat(shape.pixelFormat);
    descriptor->setArrayLength(1);
    descriptor->setMipmapLevelCount(static_cast<uint32_t>(std::max(shape.mipCount, 1)));
    MTLTexture* texture = m_Device->newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
    if (texture != nullptr)
        RegisterExternalAllocation(texture,
                                   EstimateMetalTextureBytes(shape.width, shape.height,
                                                             shape.type == kMetalTextureType3D ? shape.depth : 1,
                                                             shape.format, shape.mipCount,
                                                             shape.type == kMetalTextureTypeCube),
                                   nullptr, __FILE__, __LINE__);
    return texture;
}

TextureRecordMetal* TextureManagerMetal::EnsureTexture(TextureID texture, const TextureShape& shape)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
    {
        TextureRecordMetal* record = m_Pool.Allocate();
        record->texture = MakeTexture(shape);
        m_Textures[texture] = record;
        return record;
    }
    TextureRecordMetal& record = *found->second;
    const MTLTexture* existing = record.texture;
    const bool sameShape = existing != nullptr && static_cast<int>(existing->textureType()) == shape.type &&
                           existing->width() == static_cast<uint32_t>(shape.width) &&
                           existing->height() == static_cast<uint32_t>(shape.height) &&
                           existing->depth() == static_cast<uint32_t>(shape.type == kMetalTextureType3D ? shape.depth : 1) &&
                           existing->pixelFormat() == shape.pixelFormat &&
                           existing->mipmapLevelCount() == static_cast<uint32_t>(std::max(shape.mipCount, 1));
    if (sameShape)
        return &record;
    // Writing another shape into the old texture would run past its extent: the ID gets a new
    // texture and keeps its sampler settings.
    ReleaseTexture(record);
    record.flags &= ~kTextureRecordExternal;
    record.texture = MakeTexture(shape);
    return &record;
}

void TextureManagerMetal::UploadMetalTexture2D(TextureID texture, const uint8_t* data, int width, int height,
                                               int format, int mipCount, int colorSpace)
{
    if (width <= 0 || height <= 0)
        return;
    const int uploadFormat = GetMetalUploadFormat(format);
    const TextureShape shape{kMetalTextureType2D, width, height, 1, GetMetalPixelFormat(format, colorSpace == 1),
                             mipCount, format};
    TextureRecordMetal* record = EnsureTexture(texture, shape);
    if (record->texture == nullptr || data == nullptr)
        return;
    for (int level = 0; level < mipCount; ++level)
    {
        WriteMetalImage(*record->texture, level, 0, 0, 0, 0, data, width, height, format, uploadFormat);
        data += GetTextureImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

void TextureManagerMetal::UploadMetalTextureSubImage2D(TextureID texture, const uint8_t* data, int mipLevel, int x,
                                                       int y, int width, int height, int format, int)
{
    MTLTexture* metalTexture = GetMetalTexture(texture);
    if (metalTexture == nullptr || data == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || mipLevel < 0)
        return;
    // The data is written as it is (after the upload conversion): it has to be of the texture's format.
    const MTLPixelFormat pixelFormat = metalTexture->pixelFormat();
    if (pixelFormat != GetMetalPixelFormat(format, false) && pixelFormat != GetMetalPixelFormat(format, true))
    {
        ReportMetalTextureError(FormatString("Texture format %d does not match the texture's pixel format", format));
        return;
    }
    WriteMetalImage(*metalTexture, mipLevel, 0, 0, x, y, data, width, height, format, GetMetalUploadFormat(format));
}

void TextureManagerMetal::UploadMetalTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                                 int format, int mipCount, int colorSpace)
{
    if (size <= 0)
        return;
    const int uploadFormat = GetMetalUploadFormat(format);
    const TextureShape shape{kMetalTextureTypeCube, size, size, 1, GetMetalPixelFormat(format, colorSpace == 1),
                             mipCount, format};
    TextureRecordMetal* record = EnsureTexture(texture, shape);
    if (record->texture == nullptr || data == nullptr)
        return;
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* faceData = data + static_cast<size_t>(face) * faceDataSize;
        int levelSize = size;
        for (int level = 0; level < mipCount; ++level)
        {
            WriteMetalImage(*record->texture, level, face, 0, 0, 0, faceData, levelSize, levelSize, format, uploadFormat);
            faceData += GetTextureImageSize(levelSize, levelSize, format);
            levelSize = std::max(levelSize / 2, 1);
        }
    }
}

void TextureManagerMetal::UploadMetalTexture3D(TextureID texture, const uint8_t* data, int width, int height,
                                               int depth, int format, int mipCount)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return;
    const int uploadFormat = GetMetalUploadFormat(format);
    const TextureShape shape{kMetalTextureType3D, width, height, depth, GetMetalPixelFormat(format, false), mipCount,
                             format};
    TextureRecordMetal* record = EnsureTexture(texture, shape);
    if (record->texture == nullptr || data == nullptr)
        return;
    for (int level = 0; level < mipCount; ++level)
    {
        for (int z = 0; z < depth; ++z)
        {
            WriteMetalImage(*record->texture, level, 0, z, 0, 0, data, width, height, format, uploadFormat);
            data += GetTextureImageSize(width, height, format);
        }
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
}

void TextureManagerMetal::DeleteMetalTexture(TextureID texture)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    TextureRecordMetal* record = found->second;
    ReleaseTexture(*record);
    m_Pool.Free(record);
    m_Textures.erase(found);
}

void TextureManagerMetal::ForgetMetalTexture(TextureID texture)
{
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    TextureRecordMetal* record = found->second;
    MetalRelease(record->texture);
    m_Pool.Free(record);
    m_Textures.erase(found);
}

bool TextureManagerMetal::BindMetalTexture(MTLRenderCommandEncoder* encoder, int stage, int textureIndex,
                                           int samplerIndex, TextureID texture)
{
    const TextureRecordMetal* record = FindRecord(texture);
    if (record == nullptr)
        return false;
    MTLSamplerState* sampler = GetMetalSampler(*record);
    if (encoder == nullptr)
        return true;
    if (stage == 2)
    {
        encoder->setFragmentTexture(record->texture, static_cast<uint32_t>(textureIndex));
        encoder->setFragmentSamplerState(sampler, static_cast<uint32_t>(samplerIndex));
    }
    else if (stage == 1)
    {
        encoder->setVertexTexture(record->texture, static_cast<uint32_t>(textureIndex));
        encoder->setVertexSamplerState(sampler, static_cast<uint32_t>(samplerIndex));
    }
    return true;
}

MTLSamplerState* TextureManagerMetal::GetMetalSampler(const TextureRecordMetal& key)
{
    const uint32_t packed = MetalSamplerKey(key);
    auto found = m_Samplers.find(packed);
    if (found != m_Samplers.end())
        return found->second;
    MTLSamplerDescriptor* descriptor = MTLFrameworkBundle::Alloc<MTLSamplerDescriptor>(m_SamplerDescriptorClass);
    if (descriptor == nullptr || m_Device == nullptr)
    {
        MetalRelease(descriptor);
        return nullptr;
    }
    const MTLSamplerMinMagFilter minMag = key.filter == 0 ? MTLSamplerMinMagFilter::Nearest : MTLSamplerMinMagFilter::Linear;
    descriptor->setMinFilter(minMag);
    descriptor->setMagFilter(minMag);
    descriptor->setMipFilter(key.filter == 2 ? MTLSamplerMipFilter::Linear : MTLSamplerMipFilter::Nearest);
    if (key.anisotropy != 0)
        descriptor->setMaxAnisotropy(std::min<uint32_t>(key.anisotropy, kMaxSamplerAnisotropy));
    const MTLSamplerAddressMode address = key.wrap == 0 ? MTLSamplerAddressMode::Repeat : MTLSamplerAddressMode::ClampToEdge;
    descriptor->setRAddressMode(address);
    descriptor->setTAddressMode(address);
    descriptor->setSAddressMode(address);
    descriptor->setLabel(FormatString("Sampler_flt%i_wrap%i", key.filter, key.wrap));
    MTLSamplerState* sampler = m_Device->newSamplerStateWithDescriptor(descriptor);
    MetalRelease(descriptor);
    if (sampler != nullptr)
        m_Samplers[packed] = sampler;
    return sampler;
}

void TextureManagerMetal::SetPlaceholderTexture(TextureID texture)
{
    if (m_Placeholder == nullptr && m_Device != nullptr && m_TextureDescriptorClass != nullptr)
    {
        MTLTextureDescriptor* descriptor =
            MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(MTLPixelFormatBGRA8Unorm, 4, 4, false);
        m_Placeholder = m_Device->newTextureWithDescriptor(descriptor);
        MetalRelease(descriptor);
    }
    SetMetalTextureForID(texture, m_Placeholder, true);
    SetMetalTextureParams(texture, 1, 1, 1, false);
}

TextureCombinersMetal* CreateTextureCombinersMetal(int stageCount, const ShaderLabTextureEnvironment* stages,
                                                   const ShaderPropertySheet* properties)
{
    TextureCombinersMetal* combiners = new TextureCombinersMetal();
    combiners->stageCount = stageCount;
    combiners->stages = stages;
    if (properties == nullptr || stages == nullptr)
        return combiners;
    for (int i = 0; i < stageCount && i < 8; ++i)
    {
        const ShaderTextureProperty* property = properties->FindTexture(stages[i].textureNameID);
        const uint32_t mode = property != nullptr ? static_cast<uint32_t>(property->texGenMode) & 0xF : 15u;
        combiners->texGenModes |= mode << (4 * i);
    }
    return combiners;
}

void InitTextureStageState(TextureStageStateMetal& stage)
{
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(stage.matrix, kIdentity, sizeof(kIdentity));
    std::fill(std::begin(stage.constantColor), std::end(stage.constantColor), -1.0f);
    stage.colorCombiner = -1;
    stage.alphaCombiner = -1;
    stage.dimension = 0;
    stage.texGenMode = 255;
    stage.identityMatrix = 1;
    stage.projected = 0;
    stage.positionTexGen = 0;
    stage.normalTexGen = 0;
}

void SetTexGenMode(TextureStageStateMetal& stage, int mode)
{
    stage.texGenMode = static_cast<uint8_t>(mode);
    stage.positionTexGen = mode == 2 || mode == 3;
    stage.normalTexGen = mode == 1 || mode == 4 || mode == 5;
}
