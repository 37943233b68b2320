#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostSystem.h"

std::string ApplicationBundlePath()
{
    return HostApplicationFolder();
}

std::string DocumentsFolderPath()
{
    return HostDocumentsFolder();
}

std::string CachesFolderPath()
{
    return HostCachesFolder();
}

int QueryProcessorCount()
{
    return HostProcessorCount();
}

double GetElapsedRealtimeSeconds()
{
    static const double s_Start = HostMonotonicSeconds();
    return HostMonotonicSeconds() - s_Start;
}
