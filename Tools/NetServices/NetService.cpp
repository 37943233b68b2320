#include "Tools/NetServices/NetService.h"

std::unique_ptr<NetService> MakeNetService(const std::string& name, const NetServiceOptions& options)
{
    if (name == "master")
        return MakeMasterService();
    if (name == "facilitator")
        return MakeFacilitatorService();
    if (name == "proxy")
        return MakeProxyService(options);
    if (name == "tester")
        return MakeTesterService();
    return nullptr;
}
