#include "Runtime/Textures/SparseTexture.h"

#include "Runtime/Gfx/GfxDevice.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SparseTexture)

SparseTexture::SparseTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

SparseTexture::~SparseTexture()
{
    SparseTexture::ReleaseDeviceResources();
}

void SparseTexture::DeleteGfxTexture()
{
    if (m_HasDeviceTexture)
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->DeleteTexture(m_TextureID);
    m_HasDeviceTexture = false;
}

bool SparseTexture::ReleaseDeviceResources()
{
    DeleteGfxTexture();
    return Base::ReleaseDeviceResources();
}

void SparseTexture::UnloadFromGfxDevice(bool)
{
    DeleteGfxTexture();
}
