#pragma once
// The constants' binary transfers over flat bytes (shared with the tools), their type trees, and
// an allocator that records what it is asked.
#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Tools/KinetraBuilder/ConstantStreams.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using kinetra::builder::ReadOutcome;
using kinetra::builder::ReadRecordBytes;
using kinetra::builder::WriteRecordBytes;

template <class Record>
TypeTree BuildRecordTypeTree(Record& record, kinetra::memory::Allocator& allocator)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, nullptr, 0);
    kinetra::BlobTransfer<TypeTreeBuilder> blob(builder, allocator);
    blob.Transfer(record, "Base");
    return tree;
}

template <class T>
T ValueAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T>
void PutValue(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Memory from the heap, each block freed on its own; counts every call and the largest request.
class RecordingAllocator final : public kinetra::memory::Allocator
{
public:
    ~RecordingAllocator()
    {
        for (void* block : m_Live)
            std::free(block);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        ++m_Allocations;
        m_Largest = size > m_Largest ? size : m_Largest;
        m_Alignments.push_back(alignment);
        void* block = std::aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) & ~size_t(15));
        m_Live.push_back(block);
        return block;
    }
    void Deallocate(void* address) override
    {
        ++m_Deallocations;
        if (address == nullptr)
        {
            ++m_NullDeallocations;
            return;
        }
        for (size_t i = 0; i < m_Live.size(); ++i)
        {
            if (m_Live[i] == address)
            {
                std::free(address);
                m_Live.erase(m_Live.begin() + static_cast<ptrdiff_t>(i));
                return;
            }
        }
        ++m_UnknownDeallocations;
    }

    size_t m_Allocations = 0;
    size_t m_Deallocations = 0;
    size_t m_NullDeallocations = 0;
    size_t m_UnknownDeallocations = 0;
    size_t m_Largest = 0;
    std::vector<size_t> m_Alignments;
    std::vector<void*> m_Live;
};
