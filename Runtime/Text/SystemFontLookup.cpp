#include "Runtime/Text/SystemFontLookup.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Text/FontMetadata.h"
#include "Runtime/Text/SystemFontTable.h"

#include <map>
#include <vector>

namespace
{
constexpr int32_t kStyleMask = 3;

std::string Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The original platform's common families and the DejaVu family of the same kind.
std::map<std::string, std::string> DefaultAliases()
{
    const char* sans[] = {"arial", "helvetica", "helvetica neue", "avenir", "avenir next", "verdana",
                          "trebuchet ms", "gill sans", "futura", "arial rounded mt bold", "system"};
    const char* serif[] = {"times new roman", "georgia", "baskerville", "palatino", "hoefler text", "didot",
                           "cochin", "times"};
    const char* mono[] = {"courier", "courier new", "menlo", "american typewriter"};
    std::map<std::string, std::string> aliases;
    for (const char* name : sans)
        aliases[name] = "DejaVu Sans";
    for (const char* name : serif)
        aliases[name] = "DejaVu Serif";
    for (const char* name : mono)
        aliases[name] = "DejaVu Sans Mono";
    return aliases;
}

std::map<std::string, std::string>& Aliases()
{
    static std::map<std::string, std::string> s_Aliases = DefaultAliases();
    return s_Aliases;
}
} // namespace

std::string ResolveSystemFontFamily(const std::string& familyName)
{
    const auto found = Aliases().find(Lower(familyName));
    return found != Aliases().end() ? found->second : familyName;
}

void SetSystemFontAlias(const std::string& familyName, const std::string& installedFamily)
{
    if (installedFamily.empty())
        Aliases().erase(Lower(familyName));
    else
        Aliases()[Lower(familyName)] = installedFamily;
}

void ResetSystemFontAliases()
{
    Aliases() = DefaultAliases();
}

bool FindSystemFont(const std::string& familyName, int32_t styleFlags, SystemFontMatch& match)
{
    const std::string wanted = Lower(ResolveSystemFontFamily(familyName));
    std::vector<std::string> files;
    ListSystemFontFiles(files);
    bool haveExact = false;
    SystemFontMatch exact;
    bool haveFallback = false;
    SystemFontMatch fallback;
    for (const std::string& path : files)
    {
        FontMetadata metadata;
        for (int32_t face = 0; face == 0 || face < metadata.faceCount; ++face)
        {
            if (!GetFontMetadata(path, face, metadata))
            {
                if (metadata.faceCount <= 0)
                    break;
                continue;
            }
            if (Lower(metadata.familyName) != wanted)
                continue;
            SystemFontMatch candidate{path, face, metadata.familyName, metadata.styleName};
            // Of the faces with the style asked for, the plainest: "Book" before "ExtraLight" and
            // "Bold" before "Condensed Bold".
            if ((metadata.styleFlags & kStyleMask) == (styleFlags & kStyleMask))
            {
                if (!haveExact || candidate.styleName.size() < exact.styleName.size())
                    exact = candidate;
                haveExact = true;
                continue;
            }
            if (!haveFallback)
            {
                fallback = candidate;
                haveFallback = true;
            }
        }
    }
    if (haveExact)
    {
        match = exact;
        return true;
    }
    if (haveFallback)
    {
        match = fallback;
        return true;
    }
    const std::string message = "System font '" + familyName + "' is not installed; the default font is used instead";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarningNoStackTrace, 0);
    return false;
}
