#include "Runtime/Serialize/PathNamePersistentManager.h"

namespace
{
std::string ToLowerASCII(const std::string& path)
{
    std::string key = path;
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}
} // namespace

int32_t PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    Lock();
    const std::string key = ToLowerASCII(path);
    int32_t index = -1;
    const auto found = m_PathToIndex.find(key);
    if (found != m_PathToIndex.end())
        index = found->second;
    else if (create)
    {
        index = static_cast<int32_t>(m_IndexToPath.size());
        m_PathToIndex.emplace(key, index);
        m_IndexToPath.push_back(path);
        AddStream();
    }
    Unlock();
    return index;
}

std::string PathNamePersistentManager::PathIDToPathName(int32_t fileIndex) const
{
    // Names are only appended, under the main lock; callers that may meet another thread
    // registering names hold it too.
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_IndexToPath.size())
        return std::string();
    return m_IndexToPath[fileIndex];
}
