#include "Kits/Metal/MetalDebugLayer.h"

#include <atomic>

#include <cstdio>
#include <map>
#include <mutex>

namespace
{
// Completion handlers run on the timeline's thread, so both lists are shared.
std::mutex& DebugMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<std::string>& Errors()
{
    static std::vector<std::string> errors;
    return errors;
}
std::map<std::string, int>& Failures()
{
    static std::map<std::string, int> failures;
    return failures;
}
bool g_PrintErrors = true;
} // namespace

void MetalReportValidationError(const std::string& message)
{
    std::lock_guard<std::mutex> lock(DebugMutex());
    Errors().push_back(message);
    if (g_PrintErrors)
        std::fprintf(stderr, "Metal validation: %s\n", message.c_str());
}

std::vector<std::string> MetalValidationErrors()
{
    std::lock_guard<std::mutex> lock(DebugMutex());
    return Errors();
}

void MetalClearValidationErrors()
{
    std::lock_guard<std::mutex> lock(DebugMutex());
    Errors().clear();
}

std::atomic<bool> g_CheckBuffersInFlight{true};

void MetalSetCheckBuffersInFlight(bool check)
{
    g_CheckBuffersInFlight.store(check);
}

bool MetalChecksBuffersInFlight()
{
    return g_CheckBuffersInFlight.load();
}

void MetalSetPrintValidationErrors(bool print)
{
    g_PrintErrors = print;
}

void MetalInjectFailure(const char* selector, int skip)
{
    std::lock_guard<std::mutex> lock(DebugMutex());
    Failures()[selector] = skip;
}

void MetalClearInjectedFailures()
{
    std::lock_guard<std::mutex> lock(DebugMutex());
    Failures().clear();
}

bool MetalShouldFail(const char* selector)
{
    std::lock_guard<std::mutex> lock(DebugMutex());
    auto found = Failures().find(selector);
    if (found == Failures().end())
        return false;
    if (found->second > 0)
    {
        --found->second;
        return false;
    }
    Failures().erase(found);
    return true;
}
