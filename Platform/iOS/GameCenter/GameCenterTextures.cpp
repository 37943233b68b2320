#include "Platform/iOS/GameCenter/GameCenterTextures.h"

#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
constexpr int kFormatARGB32 = 5;

ScriptingObject WrapperOf(Texture2D* texture)
{
    return texture != nullptr ? CreateOrGetScriptingWrapper(texture) : nullptr;
}
} // namespace

ScriptingObject CreatePlaceholderTexture()
{
    return WrapperOf(CreateTexture2DFromScript(kGameCenterPlaceholderSize, kGameCenterPlaceholderSize, kFormatARGB32,
                                               false, false, 0));
}

ScriptingObject TextureFromImage(const HostImage& image)
{
    Texture2D* texture = CreateTexture2DFromScript(static_cast<int>(image.width), static_cast<int>(image.height),
                                                   kFormatARGB32, false, false, 0);
    if (texture != nullptr)
        texture->LoadImage(image.png.data(), image.png.size(), 0, false);
    return WrapperOf(texture);
}

ScriptingObject TextureFromPhoto(const std::optional<HostImage>& photo, const HostGKErrorOrNone& error)
{
    if (error && !photo)
        return CreatePlaceholderTexture();
    return photo ? TextureFromImage(*photo) : CreatePlaceholderTexture();
}
