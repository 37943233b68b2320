#pragma once

#include <string>
#include <vector>

// The runtime as a whole: its one domain, its start, the process arguments.
namespace lintra
{
struct Domain
{
    std::string friendlyName;
    std::string runtimeVersion;
};

constexpr const char* kRuntimeVersion = "v2.0.50727";

// Starts the collector, links every registered class, attaches the calling (main) thread
// and creates the domain. Runs once; later calls return the same domain.
Domain* Initialize(const char* domainName);
bool IsInitialized();
Domain* GetDomain();

// The arguments scripts see as the program's command line.
void SetMainArguments(int argc, const char* const* argv);
const std::vector<std::string>& GetMainArguments();
} // namespace lintra
