#include "Runtime/Gfx/GraphicsCaps.h"

#include <cstring>

GraphicsCaps::GraphicsCaps()
{
    for (int i = 0; i < kTextureFormatCount; ++i)
        supportsTextureFormat[i] = i <= 14;
    for (int i = 0; i < kRenderTextureFormatCount; ++i)
        supportsRenderTextureFormat[i] = i == 7 || i == 9;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

std::string GetGPUUnsupportedReason()
{
    return std::string();
}

bool FindExtensionInString(const char* list, const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr || list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

namespace
{
GLExtensionStringSource g_ExtensionSource = nullptr;
std::string* g_ExtensionString = nullptr;
} // namespace

bool IsGLExtensionStringSourceInstalled()
{
    return g_ExtensionSource != nullptr;
}

void SetGLExtensionStringSource(GLExtensionStringSource source)
{
    g_ExtensionSource = source;
    ResetGLExtensionStringCache();
}

void ResetGLExtensionStringCache()
{
    delete g_ExtensionString;
    g_ExtensionString = nullptr;
}

bool HasGLExtension(const char* name)
{
    if (g_ExtensionString == nullptr)
    {
        const char* extensions = g_ExtensionSource ? g_ExtensionSource() : nullptr;
        if (extensions == nullptr)
            return false;
        g_ExtensionString = new std::string(extensions);
    }
    return FindExtensionInString(g_ExtensionString->c_str(), name);
}
