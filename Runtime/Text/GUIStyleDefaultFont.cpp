#include "Runtime/Text/GUIStyleDefaultFont.h"

namespace
{
Object* s_DefaultFont = nullptr;
Object* (*s_BuiltinFontLoader)() = nullptr;
}

namespace GUIStyle
{
void SetDefaultFont(Object* font)
{
    if (font == nullptr && s_BuiltinFontLoader != nullptr)
        font = s_BuiltinFontLoader();
    s_DefaultFont = font;
}

Object* GetDefaultFont()
{
    return s_DefaultFont;
}

void SetBuiltinFontLoader(Object* (*loader)())
{
    s_BuiltinFontLoader = loader;
}
} // namespace GUIStyle
