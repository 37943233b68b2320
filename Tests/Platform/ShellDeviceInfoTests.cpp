#include "Kits/Host/HostDevice.h"
#include "Platform/iOS/iPhoneInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ShellDeviceInfo, ModelTableGivesGenerationAndDensity)
{
    struct Case
    {
        const char* model;
        int32_t generation;
        float dpi;
    };
    const Case cases[] = {
        {"iPhone2,1", 3, 163},    {"iPhone3,3", 8, 326},  {"iPhone4,1", 11, 326},  {"iPhone5,2", 13, 326},
        {"iPhone5,3", 17, 326},   {"iPhone6,2", 18, 326}, {"iPhone7,2", 21, 326},  {"iPhone7,1", 22, 401},
        {"iPod1,1", 4, 163},      {"iPod2,1", 5, 163},    {"iPod3,1", 6, 163},     {"iPod4,1", 9, 326},
        {"iPod5,1", 14, 326},     {"iPad1,1", 7, 132},    {"iPad2,4", 10, 132},    {"iPad2,5", 15, 163},
        {"iPad3,3", 12, 264},     {"iPad3,4", 16, 264},   {"iPad4,1", 19, 264},    {"iPad4,4", 20, 326},
        {"iPad4,6", 20, 326},     {"iPad4,7", 23, 326},   {"iPad5,3", 24, 264},    {"iPad5,1", 10002, 264},
        {"iPhone2,2", 10001, 326}, {"iPhone8,1", 10001, 326}, {"iPod1,2", 10003, 326}, {"iPad1,2", 10002, 264},
        {"x86_64", 0, -1},        {"", 0, -1},            {"iphone7,2", 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model);
        const DeviceModelFacts facts = LookUpDeviceModel(c.model);
        EXPECT_EQ(facts.generation, c.generation);
        EXPECT_FLOAT_EQ(facts.dpi, c.dpi);
    }
    EXPECT_EQ(LookUpDeviceModel(nullptr).generation, 0);
}

TEST(ShellDeviceInfo, TargetResolutionRules)
{
    struct Case
    {
        int target;
        int32_t generation;
        int screenWidth, screenHeight;
        int width, height;
    };
    const Case cases[] = {
        {3, 7, 768, 1024, 384, 512},   {3, 8, 640, 960, 384, 576},    {3, 21, 750, 1334, 562, 1000},
        {4, 8, 640, 960, 512, 768},    {4, 7, 768, 1024, 576, 768},   {4, 21, 750, 1334, 750, 1334},
        {5, 21, 750, 1334, 320, 480},  {6, 7, 768, 1024, 640, 960},   {7, 8, 640, 960, 768, 1024},
        {0, 21, 750, 1334, 750, 1334}, {99, 0, 100, 200, 100, 200},   {-1, 0, 100, 200, 100, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " generation " << c.generation);
        int width = 0;
        int height = 0;
        ComputeTargetResolution(c.target, c.generation, c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(ShellDeviceInfo, LanguageTable)
{
    struct Case
    {
        const char* language;
        int32_t value;
    };
    const Case cases[] = {{"pt-BR", 28}, {"hr", 31}, {"sr", 31}, {"af", 0}, {"vi", 39}, {"iw", 17}, {"he", 17},
                          {"nb-NO", 26}, {"en", 10}, {"xx", 40}, {"e", 40},  {"", 40},   {"EN", 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(SystemLanguageForCode(c.language), c.value);
    }
}

TEST(ShellDeviceInfo, VersionComparisonIsNumericPartByPart)
{
    EXPECT_TRUE(IsVersionInRange("4.3.5", "4.3", "5.0"));
    EXPECT_FALSE(IsVersionInRange("5.0", "4.3", "5.0"));
    EXPECT_FALSE(IsVersionInRange("4.2.1", "4.3", "5.0"));
    EXPECT_LT(CompareSystemVersions("4.9", "4.10"), 0);
    EXPECT_LT(CompareSystemVersions("8.1", "8.1.0"), 0);
    EXPECT_EQ(CompareSystemVersions("8.01", "8.1"), 0);
    EXPECT_GT(CompareSystemVersions("10.0", "9.3"), 0);
}

class ShellConfiguredDevice : public testing::Test
{
protected:
    void Describe(const char* model, const char* version, std::vector<std::string> languages)
    {
        HostDeviceDescription device;
        device.modelIdentifier = model;
        device.systemVersion = version;
        device.screenWidth = 768;
        device.screenHeight = 1024;
        device.vendorIdentifier = "11111111-2222-4333-8444-555555555555";
        device.preferredLanguages = std::move(languages);
        SetHostDeviceDescription(device);
        ForgetDeviceInfoCaches();
    }
    void TearDown() override
    {
        ResetHostDeviceDescription();
        ForgetDeviceInfoCaches();
    }
};

TEST_F(ShellConfiguredDevice, AnswersComeFromTheDescriptionAndAreKept)
{
    Describe("iPad1,1", "7.1.2", {"pt-BR", "en"});
    EXPECT_STREQ(GetDeviceModel(), "iPad1,1");
    EXPECT_EQ(GetDeviceGeneration(), 7);
    EXPECT_FLOAT_EQ(GetScreenDPI(), 132.0f);
    EXPECT_EQ(GetOperatingSystem(), "iPhone OS 7.1.2");
    EXPECT_STREQ(GetDeviceUniqueID(), "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(GetSystemLanguage(), 28);
    EXPECT_TRUE(IsOSVersionInRange("7.0", "8.0"));
    int width = 0;
    int height = 0;
    QueryTargetResolution(3, width, height);
    EXPECT_EQ(width, 384);
    EXPECT_EQ(height, 512);

    // Facts are cached: a new description is not seen until the caches are dropped.
    HostDeviceDescription other = HostCurrentDevice();
    other.modelIdentifier = "iPhone7,1";
    other.preferredLanguages = {"de"};
    SetHostDeviceDescription(other);
    EXPECT_EQ(GetDeviceGeneration(), 7);
    EXPECT_EQ(GetSystemLanguage(), 28);
    ForgetDeviceInfoCaches();
    EXPECT_EQ(GetDeviceGeneration(), 22);
    EXPECT_EQ(GetSystemLanguage(), 15);
}

TEST_F(ShellConfiguredDevice, UnknownModelAndNoLanguageGiveTheDefaults)
{
    Describe("Desktop1,1", "8.1", {});
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_FLOAT_EQ(GetScreenDPI(), -1.0f);
    EXPECT_EQ(GetSystemLanguage(), kSystemLanguageUnknown);
    int width = 0;
    int height = 0;
    QueryTargetResolution(3, width, height);
    EXPECT_EQ(width, 576) << "unscaled rules: 0.75 for any other generation";
    EXPECT_EQ(height, 768);
    EXPECT_FALSE(GetProcessorType().empty());
}
}
