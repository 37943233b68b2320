#include "Runtime/Text/GUIStyleDefaultFont.h"

#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
Object* s_DefaultFont = nullptr;
Object* (*s_BuiltinFontLoader)() = nullptr;
}

namespace GUIDefaultFont
{
void SetDefaultFont(Object* font)
{
    if (font == nullptr && s_BuiltinFontLoader != nullptr)
    {
        font = s_BuiltinFontLoader();
        if (font == nullptr)
            ReportLogMessage("Couldn't load default font!", 0, __FILE__, __LINE__, kLogModeError, 0);
    }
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
} // namespace GUIDefaultFont
