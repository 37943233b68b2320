#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes a mesh is cooked into: appended at the end, read back whole. A cooked stream may come
// from anywhere, so whoever reads it checks it (NxReadCookedMesh).
class NxMemoryStream
{
public:
    void storeBytes(const void* data, size_t size);
    template <class T>
    void store(const T& value)
    {
        storeBytes(&value, sizeof(T));
    }
    void clear() { m_Bytes.clear(); }

    const uint8_t* getData() const { return m_Bytes.data(); }
    size_t getSize() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};
