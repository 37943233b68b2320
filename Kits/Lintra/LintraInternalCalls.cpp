#include "Kits/Lintra/LintraInternalCalls.h"

#include "Kits/Lintra/LintraException.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lintra
{
namespace
{
// Resolution happens once per call site, so one lock costs nothing and keeps late
// registrations (modules, tests) safe.
struct InternalCallMap
{
    std::mutex mutex;
    std::unordered_map<std::string, const void*> functions;
};

InternalCallMap& GetInternalCallMap()
{
    static InternalCallMap* map = new InternalCallMap();
    return *map;
}
} // namespace

void runtime_api_add_internal_call(const char* name, const void* function)
{
    if (name == nullptr)
        return;
    InternalCallMap& map = GetInternalCallMap();
    std::lock_guard<std::mutex> lock(map.mutex);
    map.functions[name] = function;
}

const void* runtime_resolve_internal_call(const char* signature)
{
    if (signature == nullptr)
        return nullptr;
    InternalCallMap& map = GetInternalCallMap();
    std::lock_guard<std::mutex> lock(map.mutex);
    auto found = map.functions.find(signature);
    if (found != map.functions.end())
        return found->second;
    const char* parenthesis = std::strchr(signature, '(');
    if (parenthesis == nullptr)
        return nullptr;
    found = map.functions.find(std::string(signature, parenthesis));
    return found != map.functions.end() ? found->second : nullptr;
}

void RaiseMissingInternalCall(const char* signature)
{
    Raise(ExceptionKind::MissingMethod, signature);
}
} // namespace lintra
