#include "Platform/iOS/OpenURL.h"

#include "Kits/Host/HostApplication.h"

void OpenURL(const std::string& url)
{
    HostSharedApplication().OpenURL(url);
}
