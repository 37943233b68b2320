#include "Tests/IMGUI/IMGUIFixture.h"

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fixtures/FontFixture.h"

#include <cstring>
#include <map>
#include <string>

namespace
{
constexpr int32_t kHideAndDontSave = 13;

Shader* TestBuiltinShader(const char* fileName)
{
    static std::map<std::string, Shader*>& shaders = *new std::map<std::string, Shader*>;
    if (const auto found = shaders.find(fileName); found != shaders.end())
        return found->second;
    const ShaderDefinition* definition = FindBuiltinShaderDefinition(fileName);
    if (definition == nullptr)
        return nullptr;
    Shader* shader = NewEngineObject<Shader>(AwakeMode::CreatedFromCode, kMemShader);
    shader->SetName(fileName);
    shader->SetHideFlags(kHideAndDontSave);
    shader->SetDefinition(*definition);
    shaders[fileName] = shader;
    return shader;
}
} // namespace

void InstallTestBuiltinShaders()
{
    SetBuiltinShaderLookup(&TestBuiltinShader);
}

Font* MakeGUITestFont(MadeObjects& made)
{
    InstallTestBuiltinShaders();
    Font* font = MakeDynamicFont(made, 16);
    Shader* shader = TestBuiltinShader("Font.shader");
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    made.Adopt(material);
    material->SetTexture(FastPropertyName::FromString("_MainTex"), font->GetTexture());
    font->SetMaterial(material);
    return font;
}

Texture2D* MakeFramedTexture(MadeObjects& made, int size, int border, ColorRGBA frame, ColorRGBA fill)
{
    Texture2D* texture = made.Make<Texture2D>();
    texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, 0);
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool edge = x < border || y < border || x >= size - border || y >= size - border;
            const ColorRGBA color = edge ? frame : fill;
            const uint8_t texel[4] = {color.r, color.g, color.b, color.a};
            std::memcpy(pixels + (y * size + x) * 4, texel, 4);
        }
    texture->SetFilterMode(0);
    texture->UpdateImageData();
    return texture;
}
