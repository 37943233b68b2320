#pragma once
#include <array>
#include <cstdint>
#include <string>

// A companion data file of a serialized file whose bytes object data refers to by offset.
class ResourceImage
{
public:
    // A streamed image records its path only; otherwise the whole file is read into memory.
    ResourceImage(const std::string& path, bool streamed);
    // An image whose bytes arrived in memory (a downloaded bundle); the bytes are copied.
    ResourceImage(const std::string& path, const uint8_t* bytes, uint32_t size);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    std::string m_Path;
};

// The three companions of a serialized file, in the order of their extensions.
enum class ResourceImageKind : int
{
    Gpu = 0,      // "resG"
    Resource = 1, // "res"
    Streamed = 2, // "resS"
};
constexpr int kResourceImageKindCount = 3;
constexpr const char* kResourceImageExtensions[kResourceImageKindCount] = {"resG", "res", "resS"};

// Not owned: the images live as long as the serialized file they belong to.
using ResourceImageGroup = std::array<ResourceImage*, kResourceImageKindCount>;
