#include "ScriptingAPI/Core/TextAsset.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TextAsset, "KestoEngine.dll", "KestoEngine", "TextAsset", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTextAssetClasses()
{
}

void TextAsset::ctor()
{
    Object::ctor();
}

lintra::String* TextAsset::get_text()
{
    static lintra::String* (*s_Function)(TextAsset*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextAsset::get_text()")(this);
}

lintra::ArrayOf<uint8_t>* TextAsset::get_bytes()
{
    static lintra::ArrayOf<uint8_t>* (*s_Function)(TextAsset*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextAsset::get_bytes()")(this);
}

lintra::String* TextAsset::ToString()
{
    return get_text();
}
} // namespace KestoEngine
