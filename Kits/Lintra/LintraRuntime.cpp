#include "Kits/Lintra/LintraRuntime.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadataRegistry.h"
#include "Kits/Lintra/LintraThreadRecord.h"

#include <clocale>

namespace lintra
{
namespace
{
Domain* s_Domain = nullptr;

std::vector<std::string>& MainArguments()
{
    static std::vector<std::string>* arguments = new std::vector<std::string>();
    return *arguments;
}
} // namespace

Domain* Initialize(const char* domainName)
{
    if (s_Domain != nullptr)
        return s_Domain;
    // The C library's locale comes from the environment, except for numbers: the engine
    // formats and parses decimal numbers with a point everywhere.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    InitializeHeap();
    RegisterCorlib();
    LinkRegisteredClasses();
    AttachMainThread();
    s_Domain = new Domain{domainName != nullptr ? domainName : "", kRuntimeVersion};
    return s_Domain;
}

bool IsInitialized()
{
    return s_Domain != nullptr;
}

Domain* GetDomain()
{
    return s_Domain;
}

void SetMainArguments(int argc, const char* const* argv)
{
    std::vector<std::string>& arguments = MainArguments();
    arguments.clear();
    for (int i = 0; i < argc && argv != nullptr; ++i)
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

const std::vector<std::string>& GetMainArguments()
{
    return MainArguments();
}
} // namespace lintra
