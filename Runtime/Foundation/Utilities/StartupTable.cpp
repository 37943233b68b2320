#include "Runtime/Foundation/Utilities/StartupTable.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>

namespace
{
// Constant-initialised, so registrations from any static initialiser find it ready.
constinit StartupTable s_StartupTable{};

void ReportRefused(int32_t refused)
{
    const std::string message = FormatString(
        "Start-up table is full: %d registration(s) beyond %d entries were refused", refused, kStartupTableCapacity);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
}
} // namespace

bool AddStartupEntry(StartupTable& table, StartupFunction initialize, StartupFunction cleanup, int32_t order)
{
    if (table.count >= kStartupTableCapacity)
    {
        if (table.running)
            ReportRefused(1);
        else
            ++table.refused;
        return false;
    }
    table.entries[table.count] = StartupEntry{order, initialize, cleanup};
    ++table.count;
    return true;
}

void RunStartupEntries(StartupTable& table)
{
    table.running = true;
    if (table.refused != 0)
    {
        ReportRefused(table.refused);
        table.refused = 0;
    }
    if (table.count == 0)
        return;
    std::sort(table.entries, table.entries + table.count,
              [](const StartupEntry& a, const StartupEntry& b) { return a.order < b.order; });
    // The count is read again after each call: an entry added by an initialise function runs too.
    for (int32_t i = 0; i < table.count; ++i)
    {
        if (table.entries[i].initialize != nullptr)
            table.entries[i].initialize();
    }
}

void RunShutdownEntries(StartupTable& table)
{
    for (int32_t i = table.count - 1; i >= 0; --i)
    {
        if (table.entries[i].cleanup != nullptr)
            table.entries[i].cleanup();
    }
}

bool RegisterStartupShutdown(StartupFunction initialize, StartupFunction cleanup, int32_t order)
{
    return AddStartupEntry(s_StartupTable, initialize, cleanup, order);
}

void RunStartupCallbacks()
{
    RunStartupEntries(s_StartupTable);
}

void RunShutdownCallbacks()
{
    RunShutdownEntries(s_StartupTable);
}
