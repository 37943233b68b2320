#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Sets or clears an environment variable for one scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        m_HadValue = old != nullptr;
        if (m_HadValue)
            m_Old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_HadValue)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    bool m_HadValue = false;
    std::string m_Old;
};
} // namespace

TEST(HostFolders, DataFolderFollowsSettingThenEnvironment)
{
    struct Case
    {
        const char* kesto;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/k/", "/x", "/h", "/tmp/k"},
        {nullptr, "/x/", "/h", "/x/kesto"},
        {"relative", "/x", "/h", "/x/kesto"},
        {nullptr, "rel", "/h", "/h/.local/share/kesto"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment kesto("KESTO_DATA_HOME", c.kesto);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(HostUserDataFolder(), c.expected);
        EXPECT_EQ(HostDocumentsFolder(), *c.expected ? std::string(c.expected) + "/Documents" : "");
        EXPECT_EQ(HostCachesFolder(), *c.expected ? std::string(c.expected) + "/Caches" : "");
        EXPECT_EQ(HostLibraryFolder(), *c.expected ? std::string(c.expected) + "/Library" : "");
    }
    ScopedEnvironment kesto("KESTO_DATA_HOME", "/from/env");
    SetHostUserDataFolder("/set/here/");
    EXPECT_EQ(HostDocumentsFolder(), "/set/here/Documents");
    SetHostUserDataFolder("");
    EXPECT_EQ(HostDocumentsFolder(), "/from/env/Documents");
}

TEST(HostFolders, ApplicationFolderIsTheExecutablesFolder)
{
    char buffer[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", buffer, sizeof(buffer) - 1), 0);
    std::string executable(buffer);
    EXPECT_EQ(HostApplicationFolder(), executable.substr(0, executable.rfind('/')));
    SetHostApplicationFolder("/opt/game/");
    EXPECT_EQ(HostApplicationFolder(), "/opt/game");
    SetHostApplicationFolder("");
    EXPECT_EQ(HostApplicationFolder(), executable.substr(0, executable.rfind('/')));
}

TEST(HostSystem, DeviceQueries)
{
    EXPECT_EQ(HostProcessorCount(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));

    unsigned char a[16] = {};
    unsigned char b[16] = {};
    ASSERT_TRUE(HostRandomBytes(a, sizeof(a)));
    ASSERT_TRUE(HostRandomBytes(b, sizeof(b)));
    EXPECT_NE(std::memcmp(a, b, sizeof(a)), 0);
    EXPECT_TRUE(HostRandomBytes(nullptr, 0));

    const double first = HostMonotonicSeconds();
    EXPECT_GE(HostMonotonicSeconds(), first);
}
