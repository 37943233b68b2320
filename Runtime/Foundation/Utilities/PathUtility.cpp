#include "Runtime/Foundation/Utilities/PathUtility.h"

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (b.empty())
        return a;
    if (a.empty())
        return b;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result += a;
    if (aSlash && bSlash)
        result.append(b, 1, std::string::npos);
    else
    {
        if (!aSlash && !bSlash)
            result += '/';
        result += b;
    }
    return result;
}

std::string PathWithExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

namespace
{
// Index of the "." that starts the extension, or npos.
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return dot;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot)
        return std::string::npos;
    return dot;
}
} // namespace

std::string PathExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string PathWithoutExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string PathLastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathDeleteLastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
