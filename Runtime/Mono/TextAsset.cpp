#include "Runtime/Mono/TextAsset.h"

#include "Runtime/Objects/ClassRegistration.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TextAsset)

bool TextAsset::SetScriptText(const std::string& text)
{
    m_Script = text;
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string s_Empty;
    return s_Empty;
}

void TextAsset::RegisterClassCallbacks()
{
    ClassRegistration<TextAsset>::RegisterClassCallbacks();
}
