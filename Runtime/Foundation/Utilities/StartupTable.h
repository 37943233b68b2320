#pragma once

#include <cstdint>

// The table through which source modules register an initialise and a clean-up function
// to run at engine start and shutdown. Entries run by ascending order (equal orders in no
// guaranteed relative order) and clean up in the reverse of the table's order.

using StartupFunction = void (*)();

struct StartupEntry
{
    int32_t order;
    StartupFunction initialize;
    StartupFunction cleanup;
};

constexpr int kStartupTableCapacity = 40;

struct StartupTable
{
    int32_t count;
    StartupEntry entries[kStartupTableCapacity];
    // Registrations that found the table full; reported when the table runs.
    int32_t refused;
    bool running;
};

// Appends an entry; false, and nothing stored, when the table is full. A refusal during or
// after the start-up run is reported at once; one from a static initialiser, when the log
// may not exist yet, is reported by the start-up run.
bool AddStartupEntry(StartupTable& table, StartupFunction initialize, StartupFunction cleanup, int32_t order);
// Sorts the entries by order, then calls each initialise function; entries added by those
// functions run after the sorted ones.
void RunStartupEntries(StartupTable& table);
// Calls each clean-up function from the last entry to the first.
void RunShutdownEntries(StartupTable& table);

// The process-wide table, zero before any static initialiser runs.
bool RegisterStartupShutdown(StartupFunction initialize, StartupFunction cleanup, int32_t order = 0);
void RunStartupCallbacks();
void RunShutdownCallbacks();

// Registers an entry from a static initialiser of the module that declares it.
class StartupShutdownRegistration
{
public:
    StartupShutdownRegistration(StartupFunction initialize, StartupFunction cleanup, int32_t order = 0)
    {
        RegisterStartupShutdown(initialize, cleanup, order);
    }
};
