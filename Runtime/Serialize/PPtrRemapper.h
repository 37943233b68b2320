#pragma once
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The reference-remapping transfer: visits every reference of an object and hands it to the
// functor with the meta flags of the fields around it; with write-back on, the answer is stored.
class PPtrRemapper
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = true;
    static constexpr bool kIsBuildingTypeTree = false;

    PPtrRemapper(uint32_t flags, bool writeBack, GenerateIDFunctor& functor);

    uint32_t GetFlags() const { return m_Flags; }
    bool IsCloning() const { return (m_Flags & kTransferCloning) != 0; }
    // Whether the functor's answers are stored back into the references it visits.
    bool IsWritingBack() const { return m_WriteBack; }
    uint32_t GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }

    // Makes (flags | current) current until the matching pop.
    void PushMetaFlags(uint32_t flags);
    void PopMetaFlags();

    template <class T>
    void Transfer(T& data, const char*, uint32_t metaFlags = 0)
    {
        metaFlags |= SerializeTraits<T>::kMetaFlags;
        if (metaFlags != 0)
            PushMetaFlags(metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopMetaFlags();
    }
    void SetVersion(int32_t) {}
    void Align() {}
    void SetActiveResourceImage(ResourceImageKind) {}

    template <class T>
    void TransferBasicData(T&)
    {
    }
    // Answers whether the functor's answer is to be stored.
    bool TransferReference(int32_t& instanceID);
    template <class String>
    void TransferString(String&)
    {
    }
    template <class Container>
    void TransferArray(Container& container)
    {
        using Element = ContainerElement<Container>;
        if constexpr (!std::is_arithmetic_v<Element>)
            for (Element& element : container)
                Transfer(element, "data");
    }
    // Keys are not remapped: a key that changed would have to move within the map.
    template <class Map>
    void TransferMap(Map& map)
    {
        for (auto& entry : map)
            Transfer(entry.second, "second");
    }
    void TransferTypeless(uint32_t*, const char*, uint32_t) {}
    void TransferTypelessData(uint32_t, void*) {}

private:
    uint32_t m_Flags;
    GenerateIDFunctor* m_Functor;
    DynamicArray<uint32_t> m_MetaFlagsStack;
    uint32_t m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};
