#pragma once
// The fixed table of named plug IDs: the CRC-32 of each name, built once on first use.

#include <cstdint>

namespace kinetra
{
constexpr uint32_t kPlugCount = 103;
// The entry the animation set finds a clip's gravity weight by.
constexpr uint32_t kPlugGravityWeight = 43;

struct PlugEntry
{
    uint32_t m_ID;
    const char* m_Name;
};

// The ID of entry index (below kPlugCount); the first call builds the table, safely when
// threads race.
uint32_t GetPlugID(uint32_t index);
// The whole table (kPlugCount entries), built on first use like GetPlugID's.
const PlugEntry* GetPlugTable();
// How many times the table has been built in this process: 1 once anything asked.
uint32_t GetPlugTableBuildCount();
} // namespace kinetra
