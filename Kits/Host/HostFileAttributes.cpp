#include "Kits/Host/HostFileAttributes.h"

#include <sys/xattr.h>

int HostExcludeFileFromBackup(const std::string& path)
{
    const unsigned char value = 1;
    return setxattr(path.c_str(), kHostExcludeFromBackupAttribute, &value, sizeof(value), 0);
}
