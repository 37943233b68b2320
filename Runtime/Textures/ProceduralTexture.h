#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
namespace proceduralkit
{
struct OutputTexture;
}

// The shape of the pixels baked into a procedural texture's asset.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 60;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// One output texture of a procedural material. It keeps no pixels of its own: it shows a 1 × 1
// placeholder or the pixels baked into the asset until the kit's images are handed to it, and
// records the shape it uploaded so that the next image of the same shape updates in place.
class ProceduralTexture : public Texture
{
public:
    using Base = Texture;
    static constexpr int32_t kClassID = 186;
    static constexpr int32_t kBaseClassID = 27;
    static constexpr const char* kClassName = "ProceduralTexture";
    static constexpr bool kIsAbstract = false;

    // Flag bits.
    static constexpr uint8_t kFlagDeviceTexture = 2;
    static constexpr uint8_t kFlagRefreshSheet = 4;
    // Upload states.
    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStatePlaceholder = 1;
    static constexpr int32_t kStateBaked = 3;
    static constexpr int32_t kStateGenerated = 4;
    static constexpr int32_t kNoTextureFormat = 60;

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override { UpdateTextureFormat(); }
    bool FirstClassQuery() const override { return false; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TextureDimension GetDimension() const override { return TextureDimension::Tex2D; }
    bool ExtractImage(ImageView&, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool) override { DeleteDeviceTexture(); }
    void UploadToGfxDevice() override { ReuploadBakedData(); }

    // Main thread: uploads a generated image (mip count 0 means the whole chain and is stored back).
    void UploadGeneratedData(proceduralkit::OutputTexture& output);
    ProceduralTexture* CloneForMaterial(ProceduralMaterial& material);
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    // The low half: the UID the current link gives the output.
    uint32_t GetLinkedUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID); }
    // The high half: the UID the package gives the output.
    uint32_t GetPackageUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID >> 32); }
    void SetLinkedUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~0xFFFFFFFFull) | uid; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    uint32_t GetPreShuffleUID() const { return m_PreShuffleUID; }
    void SetPreShuffleUID(uint32_t uid) { m_PreShuffleUID = uid; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int32_t source) { m_AlphaSource = source; }
    bool IsAlphaSourceGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int32_t GetMipmapCountSetting() const { return m_Mipmaps; }
    void SetMipmapCountSetting(int32_t count) { m_Mipmaps = count; }
    int32_t GetFormat() const { return m_Format; }
    // Sets "Format" (0 to 3, others 0) and the texture format that follows from it.
    void SetFormat(int32_t format);
    int32_t GetTextureFormat() const { return m_TextureFormat; }
    // Uploads in another texture format than "Format" gives (tools that bake ARGB32 outputs).
    void SetTextureFormat(int32_t format) { m_TextureFormat = format; }
    void SetMaterialIfMissing(ProceduralMaterial* material);
    ProceduralMaterial* GetMaterial() const { return m_Material; }
    void ForgetMaterial(const ProceduralMaterial* material)
    {
        if (m_Material == material)
            m_Material = nullptr;
    }
    const PPtr<ProceduralMaterial>& GetMaterialPPtr() const { return m_SubstanceMaterial; }
    void SetMaterialPPtr(const PPtr<ProceduralMaterial>& material) { m_SubstanceMaterial = material; }
    void ResetUploadedState();
    void DeleteDeviceTexture();
    void RefreshMaterialProperties();
    // Baked pixels, given by the data tool or kept from a generation.
    void SetBakedData(std::vector<uint8_t> bytes, const TextureParameters& parameters);
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }

    int32_t GetUploadState() const { return m_UploadState; }
    // Whether a generated or baked image is recorded (none before the first, none after a reset).
    bool HasUploadedImage() const { return m_UploadedWidth != 0; }
    uint8_t GetFlags() const { return m_Flags; }
    int32_t GetUploadedTextureFormat() const { return m_UploadedFormat; }
    // The upload flags of the last device upload (1 create, 0 update in place).
    uint32_t GetLastUploadFlags() const { return m_LastUploadFlags; }

    void UpdateTextureFormat();

private:
    void UploadPlaceholder();
    void UploadBakedData();
    void ReuploadBakedData();
    void AfterRead();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    int32_t m_Format = 0;
    int32_t m_TextureFormat = 33;
    uint8_t m_Flags = 0;
    int32_t m_UploadState = kStateNone;
    int32_t m_UploadedWidth = 0;
    int32_t m_UploadedHeight = 0;
    int32_t m_UploadedMipCount = 0;
    int32_t m_UploadedFormat = kNoTextureFormat;
    uint32_t m_LastUploadFlags = 0;
    uint32_t m_PreShuffleUID = 0;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_SourceTextureID = 0;
};

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
        transfer.Transfer(m_Type, "Type");
        transfer.Transfer(m_AlphaSource, "AlphaSource");
        transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
        transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
        transfer.Align();
        transfer.Transfer(m_Mipmaps, "m_Mipmaps");
        transfer.Transfer(m_Format, "Format");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_BakedData, "m_BakedData");
        transfer.Align();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_UsageMode, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        if constexpr (TransferFunction::kIsReading)
            AfterRead();
    }
}
