#include "Runtime/Serialize/TypeTreeBuilder.h"

#include <cassert>

TypeTreeBuilder::TypeTreeBuilder(TypeTree& root, uint32_t flags, const void* objectAddress, int32_t objectSize)
    : m_Flags(flags), m_Root(&root), m_ObjectAddress(static_cast<const uint8_t*>(objectAddress)),
      m_ObjectSize(objectSize)
{
}

void TypeTreeBuilder::BeginField(const char* name, const char* type, const void* value, uint32_t metaFlags)
{
    TypeTree* node;
    if (m_Current == nullptr)
    {
        node = m_Root;
        node->m_MetaFlags = metaFlags;
        node->m_Father = nullptr;
    }
    else
    {
        node = &m_Current->AppendChild();
        node->m_MetaFlags = (metaFlags | m_Current->m_MetaFlags) & ~uint32_t(kMetaAnyChildAligned);
    }
    node->m_Type = type;
    node->m_Name = name;
    node->m_ByteSize = 0;
    if ((node->m_MetaFlags & kMetaNoTypeTreeIndex) != 0 && (m_Flags & kTransferSkipIndexOfFlaggedFields) != 0)
        node->m_Index = -1;
    else
        node->m_Index = m_IndexCounter++;
    m_Current = node;
    if (m_ObjectAddress != nullptr && value != nullptr)
    {
        const intptr_t offset = static_cast<const uint8_t*>(value) - m_ObjectAddress;
        if (offset >= 0 && offset < m_ObjectSize)
            node->m_ByteOffset = static_cast<int32_t>(offset);
    }
    node->m_DirectPtr = const_cast<void*>(value);
}

void TypeTreeBuilder::EndField()
{
    assert(m_Current != nullptr && "EndField without BeginField");
    TypeTree* closed = m_Current;
    m_Current = closed->m_Father;
    if (m_Current == nullptr)
        return;
    if (closed->m_ByteSize == -1 || m_Current->m_ByteSize == -1)
        m_Current->m_ByteSize = -1;
    else
        m_Current->m_ByteSize += closed->m_ByteSize;
    if ((closed->m_MetaFlags & kMetaAnyChildAligned) != 0)
        m_Current->m_MetaFlags |= kMetaAnyChildAligned;
}

void TypeTreeBuilder::BeginArray(const char* name, const char* type, const void* count, uint32_t metaFlags)
{
    BeginField(name, type, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginField("size", "int", count, 0);
    m_Current->m_ByteSize = 4;
    EndField();
}

void TypeTreeBuilder::EndArray()
{
    m_Current->m_ByteSize = -1;
    EndField();
}

void TypeTreeBuilder::SetVersion(int32_t version)
{
    m_Current->m_Version = version;
}

void TypeTreeBuilder::Align()
{
    if (m_Current == nullptr || m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back().m_MetaFlags |= kMetaAlignAfter;
    m_Current->m_MetaFlags |= kMetaAnyChildAligned;
}

void TypeTreeBuilder::BeginTypelessData(const char* name, uint32_t metaFlags)
{
    BeginArray(name, "TypelessData", nullptr, metaFlags);
    BeginField("data", "UInt8", nullptr, metaFlags);
    m_Current->m_ByteSize = 1;
    EndField();
    m_InTypelessData = true;
    m_Current->m_ByteSize = -1;
    EndField();
    Align();
}

void TypeTreeBuilder::EndTypelessData()
{
    m_InTypelessData = false;
}

bool TypeTreeBuilder::TransferReference(int32_t& instanceID)
{
    BeginField("m_FileID", "int", &instanceID, 0x1);
    m_Current->m_ByteSize = 4;
    EndField();
    BeginField("m_PathID", "int", nullptr, 0x1);
    m_Current->m_ByteSize = 4;
    EndField();
    return false;
}

void TypeTreeBuilder::DescribeArrayOf(const char* name, const char* elementType, int32_t elementSize)
{
    BeginArray(name, "Array", nullptr, 0);
    BeginField("data", elementType, nullptr, 0);
    m_Current->m_ByteSize = elementSize;
    EndField();
    EndArray();
}

void TypeTreeBuilder::TransferTypeless(uint32_t* length, const char* name, uint32_t metaFlags)
{
    (void)length;
    BeginTypelessData(name, metaFlags);
}
