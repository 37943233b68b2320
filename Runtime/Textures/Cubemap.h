#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture2D.h"

#include <vector>

// A 2D texture whose six images are the square faces of a cube, each with its mip chain,
// uploaded together as one cube texture (always clamped).
class Cubemap : public Texture2D
{
public:
    using Base = Texture2D;
    static constexpr int32_t kClassID = 89;
    static constexpr int32_t kBaseClassID = 28;
    static constexpr const char* kClassName = "Cubemap";
    static constexpr bool kIsAbstract = false;
    static constexpr int kFaceCount = 6;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TextureDimension GetDimension() const override { return TextureDimension::Cube; }
    // Faces must be square powers of two; the image count given is always replaced by six.
    bool InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture) override;
    void UploadTexture(bool force) override;
    void RebuildMipMap() override;

    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

private:
    // Only kept and written back; nothing reads them at run time.
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    if constexpr (!TransferFunction::kIsRemapping)
        transfer.Align();
}
