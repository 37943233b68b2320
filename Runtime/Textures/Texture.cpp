#include "Runtime/Textures/Texture.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
int g_GlobalMipSkip = 0;
int g_AnisoFilteringMode = 1;

// Every live texture but the procedural ones, which their own system reloads.
template <class Function>
void ForEachReloadableTexture(Function function)
{
    DynamicArray<Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(Texture::kClassID, &textures, false);
    for (Object* object : textures)
        if (object->GetClassID() != Texture::kProceduralTextureClassID)
            function(*static_cast<Texture*>(object));
}
} // namespace

TextureID NewTextureID()
{
    GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr ? device->CreateTextureID() : 0;
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_TextureID(NewTextureID())
{
}

Texture::~Texture()
{
    Texture::ReleaseDeviceResources();
}

void Texture::EnsureTextureID()
{
    if (m_TextureID == 0)
        m_TextureID = NewTextureID();
}

bool Texture::ReleaseDeviceResources()
{
    if (m_TextureID != 0)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->FreeTextureID(m_TextureID);
        m_TextureID = 0;
    }
    DetachUsers();
    return true;
}

void Texture::CheckConsistency()
{
    Base::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Base::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

bool Texture::ExtractImage(ImageView&, int) const
{
    return false;
}

int Texture::GetDeviceColorSpace() const
{
    return QueryColorSpace() == 1 ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    if (m_TextureID != 0)
        m_TextureSettings.Apply(m_TextureID, GetDimension(), HasMipMap(), GetDeviceColorSpace());
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::SetUVScale(float x, float y)
{
    if (m_UVScaleX == x && m_UVScaleY == y)
        return;
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void Texture::NotifyMipBiasChanged()
{
    for (TextureUser* user : m_Users)
        if (user->sheet != nullptr)
            user->sheet->SetTextureMipBias(user->nameID, m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureUser* user : m_Users)
        if (user->sheet != nullptr)
            user->sheet->SetTextureUVScale(user->nameID, m_UVScaleX, m_UVScaleY);
}

void Texture::AddUser(TextureUser& user)
{
    if (user.texture == this)
        return;
    if (user.texture != nullptr)
        user.texture->RemoveUser(user);
    user.texture = this;
    user.index = static_cast<int32_t>(m_Users.size());
    m_Users.push_back(&user);
}

void Texture::RemoveUser(TextureUser& user)
{
    if (user.texture != this || user.index < 0 || static_cast<size_t>(user.index) >= m_Users.size())
        return;
    TextureUser* last = m_Users[m_Users.size() - 1];
    m_Users[static_cast<size_t>(user.index)] = last;
    last->index = user.index;
    m_Users.ResizeWithValue(m_Users.size() - 1, nullptr);
    user.texture = nullptr;
    user.index = -1;
}

void Texture::DetachUsers()
{
    for (TextureUser* user : m_Users)
    {
        user->texture = nullptr;
        user->index = -1;
    }
    m_Users.ResizeWithValue(0, nullptr);
}

int Texture::GetGlobalMipSkip()
{
    return g_GlobalMipSkip;
}

void Texture::SetGlobalMipSkip(int count, bool reload)
{
    if (count == g_GlobalMipSkip)
        return;
    g_GlobalMipSkip = count;
    if (!reload)
        return;
    ForEachReloadableTexture([](Texture& texture) {
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
    ProceduralMaterial::ReloadAll(true, true);
    // The device sizes may have changed with the upload.
    Sprite::InvalidateAllUVs();
}

void Texture::SetAnisoFilteringMode(int mode, bool force)
{
    if (mode == g_AnisoFilteringMode && !force)
        return;
    g_AnisoFilteringMode = mode;
    if (mode == 2)
        SetAnisoLimits(9, 16);
    else if (mode == 1)
        SetAnisoLimits(1, 16);
    else
        SetAnisoLimits(1, 1);
    DynamicArray<Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(kClassID, &textures, false);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySettings();
}

int Texture::GetAnisoFilteringMode()
{
    return g_AnisoFilteringMode;
}

void Texture::ReloadAll(bool unload, bool reload, bool force)
{
    ForEachReloadableTexture([&](Texture& texture) {
        if (unload)
        {
            texture.UnloadFromGfxDevice(force);
            texture.DetachUsers();
        }
        if (reload)
            texture.UploadToGfxDevice();
    });
    ProceduralMaterial::ReloadAll(unload, reload);
    Sprite::InvalidateAllUVs();
}
