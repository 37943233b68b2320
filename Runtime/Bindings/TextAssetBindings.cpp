#include "Runtime/Bindings/TextAssetBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "ScriptingAPI/Core/TextAsset.h"

#include <cstring>

namespace
{
// Scripts see the text up to its first zero byte.
lintra::String* TextAsset_get_text(KestoEngine::TextAsset* self)
{
    const std::string& contents = ScriptingObjectToTextAssetOrThrow(self)->GetScriptText();
    const size_t length = std::strlen(contents.c_str());
    return static_cast<lintra::String*>(ScriptingStringNewWithLength(contents.data(), static_cast<int>(length)));
}

lintra::ArrayOf<uint8_t>* TextAsset_get_bytes(KestoEngine::TextAsset* self)
{
    const std::string& contents = ScriptingObjectToTextAssetOrThrow(self)->GetScriptText();
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(contents.size()));
    if (!contents.empty())
        std::memcpy(bytes->Elements(), contents.data(), contents.size());
    return bytes;
}
} // namespace

void RegisterTextAssetBindings()
{
    RegisterInternalCall("KestoEngine.TextAsset::get_text", &TextAsset_get_text);
    RegisterInternalCall("KestoEngine.TextAsset::get_bytes", &TextAsset_get_bytes);
}
