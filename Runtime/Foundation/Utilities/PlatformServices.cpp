#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include "Kits/Host/HostFileAttributes.h"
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

std::string GetLibraryFolder()
{
    return HostLibraryFolder();
}

int ExcludeFileFromBackup(const std::string& path)
{
    return HostExcludeFileFromBackup(path);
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
