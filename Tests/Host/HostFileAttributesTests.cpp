#include "Kits/Host/HostFileAttributes.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

// The attribute is set where the file system keeps user attributes; elsewhere the call's -1
// comes back and nothing else happens.
TEST(HostFileAttributes, ExcludeFromBackupSetsOneByteOrReportsTheCallsFailure)
{
    char pattern[] = "/tmp/kesto-xattr-XXXXXX";
    const int descriptor = mkstemp(pattern);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    const std::string path = pattern;

    const int result = HostExcludeFileFromBackup(path);
    unsigned char value = 0;
    const ssize_t read = getxattr(path.c_str(), kHostExcludeFromBackupAttribute, &value, sizeof(value));
    if (result == 0)
    {
        EXPECT_EQ(read, 1);
        EXPECT_EQ(value, 1);
    }
    else
    {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(read, -1);
    }
    EXPECT_EQ(HostExcludeFileFromBackup(path + "-missing"), -1);
    unlink(path.c_str());
}
