#include "Runtime/Textures/LowerResBlitTexture.h"

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Screen/ScreenManager.h"

namespace
{
// Hidden and kept out of saves.
constexpr int32_t kBlitTextureHideFlags = 13;
} // namespace

Object* CreateLowerResBlitTexture()
{
    LowerResBlitTexture* texture = NewEngineObject<LowerResBlitTexture>(AwakeMode::CreatedFromCode, kMemTexture);
    if (texture != nullptr)
        texture->SetHideFlags(kBlitTextureHideFlags);
    return texture;
}

LowerResBlitTexture* GetLowerResBlitTexture()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<LowerResBlitTexture*>(screen->GetLowerResBlitTextureObject()) : nullptr;
}
