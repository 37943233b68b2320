#include "Kits/Host/HostDevice.h"
#include "Platform/iOS/EngineDeviceQueries.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"

#include <gtest/gtest.h>

namespace
{
class EngineDeviceQueries : public testing::Test
{
protected:
    void Describe(const char* model, const char* version)
    {
        HostDeviceDescription device;
        device.modelIdentifier = model;
        device.systemVersion = version;
        SetHostDeviceDescription(device);
        ForgetDeviceInfoCaches();
    }
    void TearDown() override
    {
        SetAppShellDeviceQueries(AppShellDeviceQueries());
        ResetHostDeviceDescription();
        ForgetDeviceInfoCaches();
    }
};

// The graphics set-up's driver workaround asks for generation 10 on a system from 4.3 up to 5.0.
TEST_F(EngineDeviceQueries, GraphicsAsksThePlatformOnceInstalled)
{
    struct Case
    {
        const char* model;
        const char* version;
        int generation;
        bool inWorkaroundRange;
    };
    const Case cases[] = {
        {"iPad2,1", "4.3.5", 10, true},
        {"iPad2,1", "5.0", 10, false},
        {"iPhone3,1", "4.2.1", 8, false},
        {"Desktop1,1", "4.3", 0, true},
    };
    InstallEngineDeviceQueries();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.model) + " " + c.version);
        Describe(c.model, c.version);
        EXPECT_EQ(QueryDeviceGeneration(), c.generation);
        EXPECT_EQ(IsSystemVersionInRange("4.3", "5.0"), c.inWorkaroundRange);
    }
    EXPECT_FALSE(IsSystemVersionInRange(nullptr, "5.0"));
}

TEST_F(EngineDeviceQueries, WithoutThePlatformNothingIsKnown)
{
    Describe("iPad2,1", "4.3.5");
    SetAppShellDeviceQueries(AppShellDeviceQueries());
    EXPECT_EQ(QueryDeviceGeneration(), 0);
    EXPECT_FALSE(IsSystemVersionInRange("4.3", "5.0"));
}
} // namespace
