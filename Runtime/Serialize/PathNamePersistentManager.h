#pragma once
#include "Runtime/Serialize/PersistentManager.h"

#include <map>
#include <string>
#include <vector>

// The PersistentManager that names files by path. Two paths that differ only in the letter
// case of ASCII letters are the same file; its name is the form registered first.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int32_t cacheBlockCount) : PersistentManager(cacheBlockCount) {}

    int32_t InsertPathName(const std::string& path, bool create) override;
    std::string PathIDToPathName(int32_t fileIndex) const override;

private:
    std::map<std::string, int32_t, std::less<std::string>,
             LabelledStlAllocator<std::pair<const std::string, int32_t>, kMemSerialization>>
        m_PathToIndex;
    std::vector<std::string, LabelledStlAllocator<std::string, kMemSerialization>> m_IndexToPath;
};
