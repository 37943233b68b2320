#include "Runtime/Textures/ProceduralTexture.h"

#include "Kits/ProceduralTextures/ProceduralKit.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ProceduralTexture)

namespace
{
constexpr int32_t kHighestFormat = 3;
constexpr uint32_t kUploadCreate = 1;
constexpr uint32_t kUploadInPlace = 0;

int32_t TextureFormatOfOutputFormat(int32_t format)
{
    switch (format)
    {
        case 0: return kTexFormatPVRTC_RGBA4;
        case 2: return kTexFormatPVRTC_RGB4;
        default: return kTexFormatRGBA32;
    }
}
} // namespace

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    if (m_Material == nullptr && !m_SubstanceMaterial.IsNull())
    {
        // Only a material already loaded: destruction never loads.
        Object* object = FindObjectByInstanceID(m_SubstanceMaterial.GetInstanceID());
        if (object != nullptr && IsDerivedFromChecked(object->GetClassID(), ProceduralMaterial::kClassID))
            m_Material = static_cast<ProceduralMaterial*>(object);
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->OnProceduralTextureDestroyed(*this);
    DeleteDeviceTexture();
}

void ProceduralTexture::AfterRead()
{
    if (m_Format < 0 || m_Format > kHighestFormat)
        m_Format = 0;
}

void ProceduralTexture::SetFormat(int32_t format)
{
    m_Format = format >= 0 && format <= kHighestFormat ? format : 0;
    UpdateTextureFormat();
}

void ProceduralTexture::UpdateTextureFormat()
{
    m_TextureFormat = TextureFormatOfOutputFormat(m_Format);
    if (m_UsageMode == 3)
        m_UsageMode = 4;
    if ((m_UsageMode == 3 || m_UsageMode == 4) && m_TextureFormat == kTexFormatDXT1)
        m_TextureFormat = kTexFormatDXT5;
}

void ProceduralTexture::SetMaterialIfMissing(ProceduralMaterial* material)
{
    if (m_Material == nullptr)
        m_Material = material;
}

void ProceduralTexture::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if ((static_cast<int32_t>(mode) & 2) == 0 && !m_SubstanceMaterial.IsNull())
    {
        Object* object = DereferenceInstanceID(m_SubstanceMaterial.GetInstanceID());
        if (object != nullptr && IsDerivedFromChecked(object->GetClassID(), ProceduralMaterial::kClassID))
            SetMaterialIfMissing(static_cast<ProceduralMaterial*>(object));
    }
    if (m_BakedParameters.width != 0)
    {
        if (!m_BakedData.empty() && m_UploadState <= kStatePlaceholder)
            UploadBakedData();
        else if (m_BakedData.empty() && m_UploadState == kStateNone)
            UploadPlaceholder();
    }
    else if (m_UploadState == kStateNone)
        UploadPlaceholder();
    UpdateTextureFormat();
}

void ProceduralTexture::DeleteDeviceTexture()
{
    if ((m_Flags & kFlagDeviceTexture) != 0)
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->DeleteTexture(m_TextureID);
    m_Flags &= static_cast<uint8_t>(~kFlagDeviceTexture);
    m_UploadState = kStateNone;
}

void ProceduralTexture::ResetUploadedState()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kNoTextureFormat;
}

void ProceduralTexture::UploadPlaceholder()
{
    DeleteDeviceTexture();
    GfxDevice* device = GetCurrentGfxDevice();
    EnsureTextureID();
    if (device == nullptr || m_TextureID == 0)
        return;
    static const uint8_t kPlaceholder[4] = {255, 0, 0, 255};
    m_LastUploadFlags = kUploadCreate;
    device->UploadTexture2D(m_TextureID, TextureDimension::Tex2D, kPlaceholder, 4, 1, 1, kTexFormatARGB32, 1,
                            kUploadCreate, 0, 0);
    m_Flags |= kFlagDeviceTexture;
    m_UploadState = kStatePlaceholder;
    m_TextureSettings.Apply(m_TextureID, TextureDimension::Tex2D, false, 0);
}

void ProceduralTexture::UploadBakedData()
{
    DeleteDeviceTexture();
    GfxDevice* device = GetCurrentGfxDevice();
    EnsureTextureID();
    const TextureParameters& baked = m_BakedParameters;
    // Baked pixels from a file are uploaded only when they hold the chain their parameters name.
    const bool validShape = baked.width > 0 && baked.height > 0 && baked.width <= 16384 && baked.height <= 16384 &&
                            baked.mipLevels >= 1 && baked.mipLevels <= CalculateMipMapCount3D(baked.width, baked.height, 1) &&
                            IsValidTextureFormat(baked.textureFormat) &&
                            GetMipChainSize(baked.width, baked.height, baked.textureFormat, baked.mipLevels) <=
                                m_BakedData.size();
    if (device == nullptr || m_TextureID == 0 || !validShape)
        return;
    m_LastUploadFlags = kUploadCreate;
    device->UploadTexture2D(m_TextureID, TextureDimension::Tex2D, m_BakedData.data(),
                            static_cast<int>(m_BakedData.size()), baked.width, baked.height, baked.textureFormat,
                            baked.mipLevels, kUploadCreate, 0, GetDeviceColorSpace());
    m_Flags |= kFlagDeviceTexture;
    m_UploadState = kStateBaked;
    m_TextureSettings.Apply(m_TextureID, TextureDimension::Tex2D, baked.mipLevels != 1, GetDeviceColorSpace());
    m_UploadedWidth = baked.width;
    m_UploadedHeight = baked.height;
    m_UploadedMipCount = baked.mipLevels;
    m_UploadedFormat = baked.textureFormat;
    m_BakedData.clear();
}

void ProceduralTexture::ReuploadBakedData()
{
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
    {
        if (IsPersistent())
            GetPersistentManager().ReloadFromDisk(*this);
    }
    else
        UploadBakedData();
}

void ProceduralTexture::SetBakedData(std::vector<uint8_t> bytes, const TextureParameters& parameters)
{
    m_BakedData = std::move(bytes);
    m_BakedParameters = parameters;
}

void ProceduralTexture::UploadGeneratedData(proceduralkit::OutputTexture& output)
{
    if (output.pixels == nullptr || output.width == 0 || output.height == 0)
        return;
    const int fullChain = CalculateMipMapCount3D(output.width, output.height, 1);
    if (output.mipCount == 0)
        output.mipCount = static_cast<uint8_t>(fullChain);
    const int mipCount = std::min<int>(output.mipCount, fullChain);
    const bool sameShape = output.width == m_UploadedWidth && output.height == m_UploadedHeight &&
                           mipCount == m_UploadedMipCount && m_TextureFormat == m_UploadedFormat;
    uint32_t flags = kUploadInPlace;
    if (!sameShape)
    {
        DeleteDeviceTexture();
        flags = kUploadCreate;
    }
    const size_t byteSize = GetMipChainSize(output.width, output.height, m_TextureFormat, mipCount);
    // The kit's image must hold the chain the texture's format asks for.
    if (byteSize > output.byteSize)
        return;
    EnsureTextureID();
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || m_TextureID == 0)
        return;
    m_LastUploadFlags = flags;
    device->UploadTexture2D(m_TextureID, TextureDimension::Tex2D, static_cast<const uint8_t*>(output.pixels),
                            static_cast<int>(byteSize), output.width, output.height, m_TextureFormat, mipCount, flags,
                            std::max(0, std::min(GetGlobalMipSkip(), mipCount - 1)), GetDeviceColorSpace());
    m_Flags |= kFlagDeviceTexture;
    m_UploadedWidth = output.width;
    m_UploadedHeight = output.height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = m_TextureFormat;
    if (m_Material != nullptr && m_Material->HasFlag(ProceduralMaterial::kFlagForceGenerate) &&
        (m_TextureFormat == kTexFormatRGBA32 || m_TextureFormat == kTexFormatARGB32))
    {
        const auto* pixels = static_cast<const uint8_t*>(output.pixels);
        m_BakedData.assign(pixels, pixels + static_cast<size_t>(output.width) * output.height * 4);
        m_BakedParameters = TextureParameters{output.width, output.height, mipCount, m_TextureFormat};
    }
    if ((m_Flags & kFlagRefreshSheet) != 0)
        RefreshMaterialProperties();
    m_TextureSettings.Apply(m_TextureID, TextureDimension::Tex2D, mipCount != 1, GetDeviceColorSpace());
    m_UploadState = kStateGenerated;
}

void ProceduralTexture::RefreshMaterialProperties()
{
    if (m_Material != nullptr)
    {
        // Every sheet entry that still samples the texture this one was cloned from samples this one.
        const MaterialSavedProperties& saved = m_Material->GetSavedProperties();
        std::vector<int32_t> names;
        for (const auto& [name, texEnv] : saved.m_TexEnvs)
        {
            Object* object = DereferenceInstanceID(texEnv.m_Texture.GetInstanceID());
            if (object != nullptr && IsDerivedFromChecked(object->GetClassID(), Texture::kClassID) &&
                static_cast<Texture*>(object)->GetTextureID() == m_SourceTextureID && m_SourceTextureID != 0)
                names.push_back(FastPropertyName::FromString(name.c_str()));
        }
        for (int32_t name : names)
            m_Material->SetTexture(name, this);
    }
    m_Flags &= static_cast<uint8_t>(~kFlagRefreshSheet);
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(ProceduralMaterial& material)
{
    ProceduralTexture* clone = NewEngineObject<ProceduralTexture>(AwakeMode::CreatedFromCode, kMemTexture);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstanceMaterial = PPtr<ProceduralMaterial>(&material);
    clone->m_Material = &material;
    clone->m_SubstanceTextureUID = m_SubstanceTextureUID;
    clone->m_Type = m_Type;
    clone->m_AlphaSource = m_AlphaSource;
    clone->m_AlphaSourceUID = m_AlphaSourceUID;
    clone->m_AlphaSourceIsGrayscale = m_AlphaSourceIsGrayscale;
    clone->m_Mipmaps = m_Mipmaps;
    clone->m_Format = m_Format;
    clone->m_TextureFormat = m_TextureFormat;
    clone->m_TextureSettings = m_TextureSettings;
    clone->m_SourceTextureID = m_TextureID;
    clone->SetName(GetName().c_str());
    clone->m_Flags |= kFlagRefreshSheet;
    clone->SetUsageMode(m_UsageMode);
    clone->SetStoredColorSpace(m_ColorSpace);
    return clone;
}
