#include "Runtime/Objects/ConstantNameTable.h"

#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <cstring>
#include <new>

namespace
{
ConstantNameTable* g_ConstantNameTable = nullptr;

const StartupShutdownRegistration s_ConstantNameTableRegistration(&CreateConstantNameTable,
                                                                  &DestroyConstantNameTable, 0);
} // namespace

ConstantNameTable::~ConstantNameTable()
{
    for (const char* entry : m_Entries)
        MemoryFree(const_cast<char*>(entry), kMemStaticString);
}

const char* ConstantNameTable::Find(const char* text) const
{
    for (const char* entry : m_Entries)
    {
        if (std::strcmp(entry, text) == 0)
            return entry;
    }
    return nullptr;
}

void ConstantNameTable::Add(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemoryAllocate(size, 1, kMemStaticString, kAllocateOptionNone, "", __LINE__));
    if (copy == nullptr)
        return;
    std::memcpy(copy, text, size);
    m_Entries.push_back(copy);
}

void CreateConstantNameTable()
{
    if (g_ConstantNameTable != nullptr)
        return;
    void* storage =
        MemoryAllocate(sizeof(ConstantNameTable), alignof(ConstantNameTable), kMemString, kAllocateOptionNone, "",
                       __LINE__);
    if (storage == nullptr)
        return;
    g_ConstantNameTable = new (storage) ConstantNameTable();
    g_ConstantNameTable->Add("");
    g_ConstantNameTable->Add("TextMesh");
}

void DestroyConstantNameTable()
{
    if (g_ConstantNameTable == nullptr)
        return;
    g_ConstantNameTable->~ConstantNameTable();
    MemoryFree(g_ConstantNameTable, kMemString);
    g_ConstantNameTable = nullptr;
}

ConstantNameTable* GetConstantNameTable()
{
    return g_ConstantNameTable;
}
