#include "Runtime/Shaders/Assets/ShaderDefinition.h"

#include "Runtime/Shaders/FastPropertyName.h"

ColorPropertyReference ConstantColor(float r, float g, float b, float a)
{
    ColorPropertyReference color;
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        color.channels[i].value = values[i];
    return color;
}

ColorPropertyReference ColorProperty(const char* name)
{
    ColorPropertyReference color;
    color.wholeNameID = FastPropertyName::FromString(name);
    return color;
}

FloatPropertyReference FloatProperty(const char* name)
{
    FloatPropertyReference reference;
    reference.nameID = FastPropertyName::FromString(name);
    return reference;
}

ShaderLabTextureEnvironment TextureStage(const char* textureName, uint32_t colorCombiner, uint32_t alphaCombiner,
                                         const char* constantColorName)
{
    ShaderLabTextureEnvironment stage{};
    stage.textureNameID = FastPropertyName::FromString(textureName);
    stage.textureDimension = static_cast<int32_t>(TextureDimension::Tex2D);
    stage.colorCombiner = colorCombiner;
    stage.alphaCombiner = alphaCombiner;
    for (ShaderLabTextureEnvironment::Channel& channel : stage.colorChannels)
        channel = {0.0f, FastPropertyName::kInvalid};
    stage.colorVectorNameID =
        constantColorName != nullptr ? FastPropertyName::FromString(constantColorName) : FastPropertyName::kInvalid;
    stage.reserved = 0;
    return stage;
}
