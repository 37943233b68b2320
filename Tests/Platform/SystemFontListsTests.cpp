// The system font lists: each system version's list holds its files and faces, the faces read
// from the platform's files answer their real names, and the running system's list is the one
// the font table builds from once the platform's hooks are installed.
#include "Kits/Host/HostDevice.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/SystemFontLists.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Text/SystemFontTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class SystemFontListsTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateSystemFontTable(); }
    void TearDown() override
    {
        DestroySystemFontTable();
        SetSystemFontRows({});
        ResetHostDeviceDescription();
        ForgetDeviceInfoCaches();
    }
    // A fresh table built from the list alone.
    void UseList(SystemFontList list)
    {
        CreateSystemFontTable();
        SetSystemFontRows(GetSystemFontListRows(list));
    }
};

TEST_F(SystemFontListsTest, EachListHoldsItsRowsAndFilesOnce)
{
    struct Case
    {
        SystemFontList list;
        size_t rows;
        size_t files;
    };
    for (const Case test : {Case{SystemFontList::A, 301, 119}, Case{SystemFontList::B, 297, 123},
                            Case{SystemFontList::C, 314, 121}, Case{SystemFontList::D, 358, 165}})
    {
        const auto rows = GetSystemFontListRows(test.list);
        EXPECT_EQ(rows.size(), test.rows);
        std::set<std::pair<std::string, int32_t>> faces;
        std::set<std::string> files;
        for (const SystemFontRow& row : rows)
        {
            faces.emplace(row.fileKey, row.faceIndex);
            files.insert(row.fileKey);
        }
        EXPECT_EQ(faces.size(), test.rows) << "a face is named twice";
        EXPECT_EQ(files.size(), test.files);
        UseList(test.list);
        BuildSystemFontTable(*GetSystemFontTable());
        EXPECT_EQ(GetSystemFontTable()->GetFileCount(), test.files);
    }
}

TEST_F(SystemFontListsTest, LookupsAnswerFacesAndCountsOfTheList)
{
    struct Case
    {
        SystemFontList list;
        const char* fileKey;
        int32_t face;
        bool fileFound;
        int32_t faceCount;
        bool faceFound;
        const char* family;
        const char* style;
        int32_t styleFlags;
        int32_t faceFlags;
    };
    const Case cases[] = {
        {SystemFontList::D, "HelveticaNeue", 11, true, 13, true, ".Helvetica Neue Interface", "Bold", 2, 2137},
        {SystemFontList::D, "AlNile", 3, true, 4, true, ".Al Nile PUA", "Bold", 2, 2073},
        {SystemFontList::A, "AlNile", 1, true, 2, true, "Al Nile", "Bold", 2, 2073},
        {SystemFontList::A, "AlNile", 2, true, 2, false, "", "", 0, 0},
        {SystemFontList::C, "Damascus", 9, true, 10, true, "Damascus", "Regular", 0, 2137},
        {SystemFontList::C, "GeezaProBold", 0, false, 0, false, "", "", 0, 0},
        {SystemFontList::B, "GeezaProBold", 0, true, 1, true, "GeezaProBold", "Regular", 0, 2137},
        {SystemFontList::C, "_H_Helvetica", 6, true, 8, true, ".Helvetica Light", "Regular", 0, 2137},
        {SystemFontList::D, "Menlo", 0, true, 4, true, "Menlo", "Regular", 0, 2077},
        {SystemFontList::D, "AppleSDGothicNeo-Bold", 0, true, 1, true, "Apple SD Gothic Neo", "Bold", 0, 57},
        {SystemFontList::D, "DejaVuSans", 0, false, 0, false, "", "", 0, 0},
    };
    for (const Case& test : cases)
    {
        UseList(test.list);
        SystemFontInfo info;
        EXPECT_EQ(GetSystemFontInfo(test.fileKey, test.face, info), test.fileFound) << test.fileKey;
        EXPECT_EQ(info.faceCount, test.faceCount) << test.fileKey;
        EXPECT_EQ(info.faceFound, test.faceFound) << test.fileKey;
        EXPECT_EQ(info.familyName, test.family) << test.fileKey;
        EXPECT_EQ(info.styleName, test.style) << test.fileKey;
        EXPECT_EQ(info.styleFlags, test.styleFlags) << test.fileKey;
        EXPECT_EQ(info.faceFlags, test.faceFlags) << test.fileKey;
    }
}

TEST_F(SystemFontListsTest, TheRunningSystemsVersionChoosesTheList)
{
    struct Case
    {
        const char* version;
        SystemFontList list;
    };
    for (const Case test : {Case{"7.0", SystemFontList::A}, Case{"7.1.2", SystemFontList::A}, Case{"8.0", SystemFontList::B},
                            Case{"8.0.2", SystemFontList::B}, Case{"8.1", SystemFontList::C},
                            Case{"8.2", SystemFontList::D}, Case{"10.3", SystemFontList::D}})
        EXPECT_EQ(SystemFontListForVersion(test.version), test.list) << test.version;

    // The platform's start-up installs the running system's list as the table's source.
    HostDeviceDescription device;
    device.systemVersion = "8.1.3";
    SetHostDeviceDescription(device);
    ForgetDeviceInfoCaches();
    InstallPlatformPlayerHooks();
    SystemFontInfo info;
    ASSERT_TRUE(GetSystemFontInfo("Damascus", 0, info));
    EXPECT_EQ(info.faceCount, 10);
    EXPECT_EQ(GetSystemFontTable()->GetFileCount(), 121u);
}
} // namespace
