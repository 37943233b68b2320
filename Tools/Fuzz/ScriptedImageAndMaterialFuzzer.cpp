// libFuzzer driver for what scripts hand the engine from outside: any bytes go to
// Texture2D.LoadImage (a downloaded or saved image) and, as text, to `new Material(contents)`
// (shader text). Through the managed classes and the bindings, an input must end with a loaded
// image or the question-mark image, and with a material whose shader is the parsed one or draws
// with the error shader; never a fault or an exception.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

void Destroy(Object* object)
{
    if (object != nullptr)
        DestroyObjectChecked(object, true);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    StartScriptsForFuzzing({"KestoEngine.dll"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(2, 2);
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(size));
    if (size > 0)
        std::memcpy(bytes->Elements(), data, size);
    const bool loaded = texture->LoadImage(bytes);
    ::Texture2D* nativeTexture = ScriptingObjectToTexture2D(texture);
    if (nativeTexture == nullptr || !nativeTexture->HasPixelData() || (!loaded && texture->get_width() != 8))
        __builtin_trap();
    Destroy(nativeTexture);

    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    const std::string text(reinterpret_cast<const char*>(data), size);
    material->ctor(lintra::NewStringUTF8(text.c_str()));
    ::Material* nativeMaterial = ScriptingObjectToMaterial(material);
    if (nativeMaterial == nullptr || nativeMaterial->GetShader() == nullptr)
        __builtin_trap();
    Destroy(nativeMaterial->GetShaderIfExists());
    Destroy(nativeMaterial);
    return 0;
}
