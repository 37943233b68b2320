#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Objects/TagRegistry.h"
#include "ScriptingAPI/Math/LayerMask.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <vector>

namespace LayerMaskTests
{
using KestoEngine::LayerMask;
using scriptmath::Managed;
using scriptmath::Text;

namespace
{
class ScriptMathLayerMask : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDefaultTagsAndLayers();
        RegisterLayerName(9, "Enemies");
        RegisterLayerName(31, "Last");
    }
    void TearDown() override { RegisterDefaultTagsAndLayers(); }

    static lintra::ArrayOf<lintra::String*>* Names(const std::vector<const char*>& names)
    {
        auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(),
                                                          static_cast<intptr_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            array->Elements()[i] = names[i] != nullptr ? Managed(names[i]) : nullptr;
        return array;
    }
};

TEST_F(ScriptMathLayerMask, GetMaskSetsTheBitOfEveryNamedLayer)
{
    struct Case
    {
        std::vector<const char*> names;
        uint32_t mask;
    };
    const Case cases[] = {
        {{}, 0u},
        {{"Default"}, 1u << 0}, // layer 0 counts
        {{"Water"}, 1u << 4},
        {{"Default", "Enemies", "Water"}, (1u << 0) | (1u << 9) | (1u << 4)},
        {{"Last"}, 1u << 31},
        {{"NoSuchLayer"}, 0u},                    // a name of no layer adds nothing (it does not become bit 31)
        {{"water", "Enemies", nullptr}, 1u << 9}, // names match exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(LayerMask::GetMask(Names(c.names))), c.mask);
    EXPECT_EQ(scriptmath::RaisedBy([] { LayerMask::GetMask(nullptr); }).className, "System.NullReferenceException");
}

TEST_F(ScriptMathLayerMask, NamesBothWays)
{
    EXPECT_EQ(Text(LayerMask::LayerToName(0)), "Default");
    EXPECT_EQ(Text(LayerMask::LayerToName(9)), "Enemies");
    EXPECT_EQ(Text(LayerMask::LayerToName(3)), ""); // unnamed
    EXPECT_EQ(LayerMask::NameToLayer(Managed("Ignore Raycast")), 2);
    EXPECT_EQ(LayerMask::NameToLayer(Managed("Unknown")), -1);
    EXPECT_EQ(LayerMask::NameToLayer(nullptr), -1);

    for (int32_t layer : {32, -1, 1000})
    {
        scriptmath::LogRecorder log;
        EXPECT_EQ(Text(LayerMask::LayerToName(layer)), "");
        ASSERT_EQ(log.Entries().size(), 1u) << layer;
        EXPECT_EQ(log.Entries()[0].message, "Layer index out of bounds");
        EXPECT_EQ(log.Entries()[0].type, LogType::Error);
    }
}

TEST_F(ScriptMathLayerMask, ConvertsToAndFromIntKeepingEveryBit)
{
    const LayerMask mask = static_cast<int32_t>(0x80000001u);
    const int32_t value = mask;
    EXPECT_EQ(static_cast<uint32_t>(value), 0x80000001u);
    LayerMask other;
    other.set_value(-1);
    EXPECT_EQ(other.get_value(), -1);
    EXPECT_EQ(static_cast<int32_t>(other), -1);
}
} // namespace
} // namespace LayerMaskTests
