#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What cooking writes into and meshes are read from: bytes stored at the end and read from the
// front. A read past what the stream holds leaves the destination as it was and answers false.
class NxStream
{
public:
    virtual ~NxStream() = default;
    virtual void storeBuffer(const void* data, size_t size) = 0;
    virtual bool readBuffer(void* destination, size_t size) = 0;

    template <class T>
    void store(const T& value)
    {
        storeBuffer(&value, sizeof(T));
    }
};

// Bytes a mesh is cooked into: appended at the end, read back whole. A cooked stream may come
// from anywhere, so whoever reads it checks it (NxReadCookedMesh).
class NxMemoryStream final : public NxStream
{
public:
    void storeBytes(const void* data, size_t size);
    void storeBuffer(const void* data, size_t size) override { storeBytes(data, size); }
    bool readBuffer(void* destination, size_t size) override;
    void clear()
    {
        m_Bytes.clear();
        m_ReadPosition = 0;
    }

    const uint8_t* getData() const { return m_Bytes.data(); }
    size_t getSize() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_ReadPosition = 0;
};
