#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

// Names shared by every object that bears them and never freed, so that objects with these
// names cost no allocation. Filled at start-up, read without a lock afterwards.
class ConstantNameTable
{
public:
    ConstantNameTable() : m_Entries(kMemDynamicArray) {}
    ~ConstantNameTable();
    ConstantNameTable(const ConstantNameTable&) = delete;
    ConstantNameTable& operator=(const ConstantNameTable&) = delete;

    // The first entry equal to the text, or null.
    const char* Find(const char* text) const;
    // Appends a private copy of the text.
    void Add(const char* text);
    const char* GetEntry(size_t index) const { return m_Entries[index]; }
    size_t GetCount() const { return m_Entries.size(); }

private:
    DynamicArray<const char*> m_Entries;
};

// Registered with the start-up table at order 0.
void CreateConstantNameTable();
void DestroyConstantNameTable();
// Null outside start-up and shut-down.
ConstantNameTable* GetConstantNameTable();
