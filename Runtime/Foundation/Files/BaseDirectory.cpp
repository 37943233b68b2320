#include "Runtime/Foundation/Files/BaseDirectory.h"

#include "Runtime/Foundation/Utilities/PathUtility.h"

namespace
{
std::string s_BaseDirectory;
}

void SetBaseDirectory(const std::string& path)
{
    s_BaseDirectory = path;
}

void ClearBaseDirectory()
{
    s_BaseDirectory.clear();
}

const std::string& GetBaseDirectory()
{
    return s_BaseDirectory;
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(s_BaseDirectory, path);
}
