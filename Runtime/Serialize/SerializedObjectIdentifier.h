#pragma once

#include <cstdint>
#include <tuple>

// Names one stored object: the index of its file in the PersistentManager's file table and
// its local ID (path ID) inside that file. Ordered by file, then local ID.
struct SerializedObjectIdentifier
{
    int32_t fileIndex = -1;
    int32_t localIdentifierInFile = 0;

    friend bool operator<(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        return std::tie(a.fileIndex, a.localIdentifierInFile) < std::tie(b.fileIndex, b.localIdentifierInFile);
    }
    friend bool operator==(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        return a.fileIndex == b.fileIndex && a.localIdentifierInFile == b.localIdentifierInFile;
    }
};
