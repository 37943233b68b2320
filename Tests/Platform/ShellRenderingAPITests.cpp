#include "Classes/KestoRenderingAPI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What the machine offers, and what the choice asked of it.
class FakeContextFactory : public KestoRenderingContextFactory
{
public:
    bool metalBundle = false;
    bool metalDevice = false;
    bool gles3 = false;
    bool gles2 = false;
    std::vector<std::string> calls;

    bool LoadMetalBundle() override
    {
        calls.push_back("load metal");
        return metalBundle;
    }
    void* CreateMetalDevice() override
    {
        calls.push_back("metal device");
        return metalDevice ? &m_Device : nullptr;
    }
    void UnloadMetalBundle() override { calls.push_back("unload metal"); }
    HostGLContext* CreateGLESContext(int api) override
    {
        calls.push_back("gles" + std::to_string(api));
        const bool available = api == 3 ? gles3 : gles2;
        return available ? reinterpret_cast<HostGLContext*>(&m_Contexts[api]) : nullptr;
    }

private:
    int m_Device = 0;
    int m_Contexts[4] = {};
};

// The player setting targetIOSGraphics: -1 admits every API, else those up to it.
int g_TargetGraphics = -1;
bool IsAllowed(int api)
{
    return g_TargetGraphics == -1 || g_TargetGraphics >= api;
}

KestoOSVersionFlags Flags(const char* version)
{
    return ComputeOSVersionFlags(version);
}

TEST(ShellRenderingAPI, ChoiceFollowsSystemSettingsAndWhatTheMachineOffers)
{
    struct Case
    {
        const char* name;
        const char* system;
        int target;
        bool metalBundle, metalDevice, gles3, gles2;
        int api;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"metal when its layer is on", "8.1", -1, true, true, true, true, 4, {"load metal", "metal device"}},
        {"metal layer off", "8.1", -1, false, false, true, true, 3, {"load metal", "gles3"}},
        {"framework without a device is unloaded", "8.0", -1, true, false, true, true, 3,
         {"load metal", "metal device", "unload metal", "gles3"}},
        {"settings stop at 3: metal not tried", "8.1", 3, true, true, true, true, 3, {"gles3"}},
        {"3.0 refused falls back to 2.0", "8.1", -1, false, false, false, true, 2, {"load metal", "gles3", "gles2"}},
        {"iOS 7 never tries metal", "7.1", -1, true, true, true, true, 3, {"gles3"}},
        {"iOS 6 only 2.0", "6.1", -1, true, true, true, true, 2, {"gles2"}},
        {"settings at 2", "8.1", 2, true, true, true, true, 2, {"gles2"}},
        {"nothing available", "8.1", -1, false, false, false, false, 0, {"load metal", "gles3", "gles2"}},
        {"settings allow nothing", "8.1", 1, true, true, true, true, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeContextFactory factory;
        factory.metalBundle = c.metalBundle;
        factory.metalDevice = c.metalDevice;
        factory.gles3 = c.gles3;
        factory.gles2 = c.gles2;
        g_TargetGraphics = c.target;
        const KestoRenderingChoice choice = ChooseRenderingAPI(Flags(c.system), IsAllowed, factory);
        EXPECT_EQ(choice.api, c.api);
        EXPECT_EQ(factory.calls, c.calls);
        EXPECT_EQ(choice.metalDevice != nullptr, c.api == 4);
        EXPECT_EQ(choice.mainContext != nullptr, c.api == 2 || c.api == 3);
    }
    g_TargetGraphics = -1;
}

TEST(ShellRenderingAPI, VersionFlags)
{
    const KestoOSVersionFlags seven = ComputeOSVersionFlags("7.1.2");
    EXPECT_TRUE(seven.iOS42 && seven.iOS43 && seven.iOS50 && seven.iOS60 && seven.iOS70);
    EXPECT_FALSE(seven.iOS80 || seven.iOS81 || seven.iOS82);
    const KestoOSVersionFlags eightOne = ComputeOSVersionFlags("8.1");
    EXPECT_TRUE(eightOne.iOS80 && eightOne.iOS81);
    EXPECT_FALSE(eightOne.iOS82);
    EXPECT_TRUE(ComputeOSVersionFlags("10.0").iOS82) << "numeric, not textual";
}
}
