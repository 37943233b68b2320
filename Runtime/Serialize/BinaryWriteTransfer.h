#pragma once
#include "Runtime/Serialize/BlockCacheWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The binary write transfer: values in the routine's order, little-endian, no padding but the
// alignments the routine asks for. Field names play no part.
class BinaryWriteTransfer
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsBuildingTypeTree = false;
    // The running platform as a build target.
    static constexpr int32_t kBuildTargetRunningPlatform = -2;

    explicit BinaryWriteTransfer(uint32_t flags, int32_t buildTarget = kBuildTargetRunningPlatform)
        : m_Flags(flags), m_BuildTarget(buildTarget)
    {
    }

    uint32_t GetFlags() const { return m_Flags; }
    bool IsCloning() const { return (m_Flags & kTransferCloning) != 0; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    BlockCacheWriter& GetCache() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    void SetVersion(int32_t) {}
    void Align() { m_Cache.Align(); }
    void SetActiveResourceImage(ResourceImageKind) {}

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
            m_Cache.WriteUInt8(data ? 1 : 0);
        else
            m_Cache.WriteValue(data);
    }
    // Writes (instance ID, 0), or (file ID, path ID) for a serialized file. Never stores back.
    bool TransferReference(int32_t& instanceID);
    // A writer of a whole serialized file numbers references itself; without a converter the
    // PersistentManager's conversion for the file being written is used.
    using ReferenceConverter = FileReference (*)(void* context, int32_t instanceID);
    void SetReferenceConverter(ReferenceConverter converter, void* context)
    {
        m_Converter = converter;
        m_ConverterContext = context;
    }
    template <class String>
    void TransferString(String& string)
    {
        const uint32_t length = static_cast<uint32_t>(string.size());
        m_Cache.WriteValue(length);
        m_Cache.WriteBytes(string.data(), length);
    }
    template <class Container>
    void TransferArray(Container& container)
    {
        using Element = ContainerElement<Container>;
        const uint32_t count = static_cast<uint32_t>(container.size());
        m_Cache.WriteValue(count);
        if constexpr (SerializeTraits<Element>::kIsBulkData)
        {
            if ((m_Flags & kTransferSwapEndian) == 0)
            {
                m_Cache.WriteBytes(container.data(), static_cast<uint64_t>(count) * sizeof(Element));
                return;
            }
        }
        for (Element& element : container)
            Transfer(element, "data");
    }
    template <class Map>
    void TransferMap(Map& map)
    {
        const uint32_t count = static_cast<uint32_t>(map.size());
        m_Cache.WriteValue(count);
        for (auto& entry : map)
        {
            auto key = entry.first;
            Transfer(key, "first");
            Transfer(entry.second, "second");
        }
    }
    void TransferTypeless(uint32_t* length, const char*, uint32_t) { WriteTypelessLength(*length); }
    void TransferTypelessData(uint32_t length, void* data) { WriteTypelessData(length, data); }

    void WriteTypelessLength(uint32_t length) { m_Cache.WriteValue(length); }
    // The bytes, then alignment; nothing at all for no bytes, as the reader skips nothing then.
    void WriteTypelessData(uint32_t length, const void* data);

private:
    uint32_t m_Flags;
    void* m_UserData = nullptr;
    BlockCacheWriter m_Cache;
    int32_t m_BuildTarget;
    ReferenceConverter m_Converter = nullptr;
    void* m_ConverterContext = nullptr;
};
