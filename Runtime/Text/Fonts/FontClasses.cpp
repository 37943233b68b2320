#include "Runtime/Text/Fonts/FontClasses.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
constexpr const char* kBuiltinFontName = "Arial.ttf";
constexpr const char* kFontShaderName = "Font.shader";
constexpr int kBuiltinFontSize = 16;

template <class T>
T* FindLiveObject(int32_t classID, const char* name)
{
    DynamicArray<Object*> objects(kMemTempAlloc);
    FindObjectsOfClass(classID, &objects, false);
    for (Object* object : objects)
        if (object->GetName() == name)
            return static_cast<T*>(object);
    return nullptr;
}

// The rows are written in local-ID order: the material (10100) and the shader (10101) exist when
// the font (10102) is filled, and the font when its texture (10103) is.
void FillBuiltinFont(Object& object, const char* name)
{
    if (std::strcmp(name, kBuiltinFontName) != 0)
        return;
    auto& font = static_cast<Font&>(object);
    std::ifstream file(GetBuiltinFontFilePath(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
    {
        const std::string message = std::string("The built-in font's file ") + GetBuiltinFontFilePath() +
                                    " cannot be read; install fonts-dejavu-core";
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
        return;
    }
    font.SetDynamicFontData(bytes.data(), bytes.size(), kBuiltinFontSize);
    if (Material* material = FindLiveObject<Material>(Material::kClassID, kBuiltinFontName))
    {
        if (Shader* shader = FindLiveObject<Shader>(Shader::kClassID, kFontShaderName))
            material->SetShader(shader);
        font.SetMaterial(material);
    }
}

void FillBuiltinFontTexture(Texture2D& texture)
{
    Font* font = FindLiveObject<Font>(Font::kClassID, kBuiltinFontName);
    if (font == nullptr)
        return;
    if (texture.InitTexture(Font::kInitialTextureSize, Font::kInitialTextureSize, kTexFormatAlpha8, 0, 1, 0))
        std::memset(texture.GetRawImageData(), 0, static_cast<size_t>(Font::kInitialTextureSize) * Font::kInitialTextureSize);
    font->SetTexture(&texture);
    if (Material* material = font->GetMaterial())
        material->SetTexture(FastPropertyName::FromString("_MainTex"), &texture);
}

BuiltinResourceContent s_EarlierTextureContent = nullptr;

void FillBuiltinTexture(Object& object, const char* name)
{
    if (std::strcmp(name, kBuiltinFontName) == 0)
        FillBuiltinFontTexture(static_cast<Texture2D&>(object));
    else if (s_EarlierTextureContent != nullptr)
        s_EarlierTextureContent(object, name);
}

// The font's text meshes lay out again, and the script object, when the font has one, hears of
// the rebuild so its users remake their meshes.
void InvokeScriptTextureRebuilt(Font& font)
{
    TextMesh::OnFontTextureRebuilt(font);
    ScriptingObjectPtr scriptObject = font.GetCachedScriptingObject();
    if (scriptObject == nullptr || MonoManagerSingletonIfExists() == nullptr)
        return;
    const ScriptingMethod method = GetCommonScriptingClasses().fontInvokeTextureRebuilt;
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = scriptObject;
    invocation.objectInstanceIDContextForException = font.GetInstanceID();
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
}
} // namespace

const char* GetBuiltinFontFilePath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void RegisterFontClasses()
{
    AddClassCallbacksOfAll<Font, TextMesh>();
    SetBuiltinResourceContent(Font::kClassID, &FillBuiltinFont);
    // Registration may run again (engine restarts in one process): never chain to ourselves.
    if (const BuiltinResourceContent earlier = GetBuiltinResourceContent(Texture2D::kClassID); earlier != &FillBuiltinTexture)
        s_EarlierTextureContent = earlier;
    SetBuiltinResourceContent(Texture2D::kClassID, &FillBuiltinTexture);
    Font::SetTextureRebuiltCallback(&InvokeScriptTextureRebuilt);
}
