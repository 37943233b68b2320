#pragma once
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <string>

// The fourth transfer kind: runs a transfer routine to describe its fields as a TypeTree.
class TypeTreeBuilder
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsBuildingTypeTree = true;

    TypeTreeBuilder(TypeTree& root, uint32_t flags, const void* objectAddress, int32_t objectSize);

    uint32_t GetFlags() const { return m_Flags; }
    bool IsCloning() const { return (m_Flags & kTransferCloning) != 0; }

    void BeginField(const char* name, const char* type, const void* value, uint32_t metaFlags);
    void EndField();
    // Opens the array node and its "size" child; the caller describes one element, then EndArray.
    void BeginArray(const char* name, const char* type, const void* count, uint32_t metaFlags);
    void EndArray();
    void SetVersion(int32_t version);
    void Align();
    void BeginTypelessData(const char* name, uint32_t metaFlags);
    void EndTypelessData();
    bool IsInTypelessData() const { return m_InTypelessData; }
    // The node being described, null between transfers.
    TypeTree* GetCurrentNode() const { return m_Current; }

    // The one entry of class routines: one node named name, described by the value's traits.
    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        BeginField(name, SerializeTraits<T>::GetTypeString(), SerializeTraits<T>::GetValueAddress(data),
                   metaFlags | SerializeTraits<T>::kMetaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    template <class T>
    void TransferBasicData(T&)
    {
        m_Current->m_ByteSize = static_cast<int32_t>(sizeof(T));
    }
    // Describes the two words; never stores back.
    bool TransferReference(int32_t& instanceID);
    template <class String>
    void TransferString(String&)
    {
        DescribeArrayOf("Array", "char", 1);
        Align();
    }
    template <class Container>
    void TransferArray(Container& container)
    {
        BeginArray("Array", "Array", nullptr, 0);
        ContainerElement<Container> element{};
        Transfer(element, "data");
        EndArray();
        (void)container;
    }
    template <class Map>
    void TransferMap(Map&)
    {
        BeginArray("Array", "Array", nullptr, 0);
        std::pair<typename Map::key_type, typename Map::mapped_type> element{};
        Transfer(element, "data");
        EndArray();
    }
    void TransferTypeless(uint32_t* length, const char* name, uint32_t metaFlags);
    void TransferTypelessData(uint32_t, void*) { EndTypelessData(); }
    void SetActiveResourceImage(ResourceImageKind) {}

private:
    void DescribeArrayOf(const char* name, const char* elementType, int32_t elementSize);

    uint32_t m_Flags;
    TypeTree* m_Root;
    TypeTree* m_Current = nullptr;
    const uint8_t* m_ObjectAddress;
    int32_t m_ObjectSize;
    int32_t m_IndexCounter = 0;
    bool m_InTypelessData = false;
};
