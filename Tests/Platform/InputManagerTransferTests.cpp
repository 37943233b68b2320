#include "Platform/iOS/InputManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    AppendWord(bytes, word);
}

void ExpectSameStreamedFields(const InputAxis& a, const InputAxis& b)
{
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_EQ(a.descriptiveName, b.descriptiveName);
    EXPECT_EQ(a.descriptiveNegativeName, b.descriptiveNegativeName);
    EXPECT_EQ(a.positiveButton, b.positiveButton);
    EXPECT_EQ(a.negativeButton, b.negativeButton);
    EXPECT_EQ(a.altPositiveButton, b.altPositiveButton);
    EXPECT_EQ(a.altNegativeButton, b.altNegativeButton);
    EXPECT_EQ(a.gravity, b.gravity);
    EXPECT_EQ(a.dead, b.dead);
    EXPECT_EQ(a.sensitivity, b.sensitivity);
    EXPECT_EQ(a.snap, b.snap);
    EXPECT_EQ(a.invert, b.invert);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.axis, b.axis);
    EXPECT_EQ(a.joyNum, b.joyNum);
}
} // namespace

TEST(InputManagerTransfer, WrittenAxesReadBackIdentically)
{
    InputManager source(kMemManager, ObjectCreationMode::Default);
    InputAxis custom("Look \xE2\x86\x91");
    custom.descriptiveName = "Look up";
    custom.descriptiveNegativeName = "Look down";
    custom.positiveButton = KeyCodeFromName("joystick 4 button 17");
    custom.negativeButton = KeyCodeFromName("[9]");
    custom.altPositiveButton = KeyCodeFromName("world 42");
    custom.gravity = 2.5f;
    custom.dead = 0.25f;
    custom.sensitivity = -7.0f;
    custom.snap = true;
    custom.invert = true;
    custom.type = 2;
    custom.axis = 19;
    custom.joyNum = 11;
    custom.value = 0.75f;
    source.m_Axes.push_back(custom);

    const std::vector<uint8_t> bytes = WriteObjectBytes(source);
    InputManager target(kMemManager, ObjectCreationMode::Default);
    target.m_Axes.resize(3);
    EXPECT_EQ(ReadObjectBytes(target, bytes), bytes.size());
    ASSERT_EQ(target.m_Axes.size(), source.m_Axes.size());
    for (size_t i = 0; i < source.m_Axes.size(); ++i)
    {
        SCOPED_TRACE(i);
        ExpectSameStreamedFields(source.m_Axes[i], target.m_Axes[i]);
    }
    EXPECT_EQ(WriteObjectBytes(target), bytes);
}

TEST(InputManagerTransfer, TheStreamNamesButtonsNegativeFirstAndUnknownNamesBecomeNoKey)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, 1);
    AppendAlignedString(bytes, "Strafe");
    AppendAlignedString(bytes, "");
    AppendAlignedString(bytes, "");
    AppendAlignedString(bytes, "q");            // negative
    AppendAlignedString(bytes, "e");            // positive
    AppendAlignedString(bytes, "Left Shift");   // alternative negative: not a name, case matters
    AppendAlignedString(bytes, "no such key");  // alternative positive
    AppendFloat(bytes, 3.0f);
    AppendFloat(bytes, 0.001f);
    AppendFloat(bytes, 3.0f);
    bytes.push_back(1);
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back(0);
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);

    InputManager input(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(input, bytes), bytes.size());
    ASSERT_EQ(input.m_Axes.size(), 1u);
    const InputAxis& axis = input.m_Axes[0];
    EXPECT_EQ(axis.m_Name, "Strafe");
    EXPECT_EQ(axis.negativeButton, 'q');
    EXPECT_EQ(axis.positiveButton, 'e');
    EXPECT_EQ(axis.altNegativeButton, 0);
    EXPECT_EQ(axis.altPositiveButton, 0);
    EXPECT_TRUE(axis.snap);
    EXPECT_FALSE(axis.invert);

    // The unknown names are written back as empty ones.
    std::vector<uint8_t> expected = bytes;
    std::vector<uint8_t> rewritten;
    AppendWord(rewritten, 1);
    AppendAlignedString(rewritten, "Strafe");
    AppendAlignedString(rewritten, "");
    AppendAlignedString(rewritten, "");
    AppendAlignedString(rewritten, "q");
    AppendAlignedString(rewritten, "e");
    AppendAlignedString(rewritten, "");
    AppendAlignedString(rewritten, "");
    rewritten.insert(rewritten.end(), bytes.end() - 28, bytes.end());
    EXPECT_EQ(WriteObjectBytes(input), rewritten);
}

TEST(InputManagerTransfer, ATruncatedStreamEndsWithoutFault)
{
    InputManager source(kMemManager, ObjectCreationMode::Default);
    const std::vector<uint8_t> bytes = WriteObjectBytes(source);
    for (size_t length : {size_t(0), size_t(3), size_t(4), size_t(17), bytes.size() / 2, bytes.size() - 1})
    {
        InputManager target(kMemManager, ObjectCreationMode::Default);
        ReadObjectBytes(target, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_LE(target.m_Axes.size(), source.m_Axes.size()) << length;
    }
    // A count far beyond the bytes that follow makes no axes.
    std::vector<uint8_t> huge;
    AppendWord(huge, 0x7FFFFFFF);
    InputManager target(kMemManager, ObjectCreationMode::Default);
    ReadObjectBytes(target, huge);
    EXPECT_TRUE(target.m_Axes.empty());
}

TEST(InputManagerTransfer, TypeTreeOfTheAxes)
{
    InputManager input(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(input), (Lines{
                                                   "Base InputManager -1 0x0 v2",
                                                   "m_Axes vector -1 0x800 v1",
                                               }));
    EXPECT_EQ(DescribeTypeTreeChildren(input, "m_Axes.Array.data"),
              (Lines{
                  "data InputAxis -1 0x800 v3",
                  "m_Name string -1 0x800 v1 align",
                  "descriptiveName string -1 0x800 v1 align",
                  "descriptiveNegativeName string -1 0x800 v1 align",
                  "negativeButton string -1 0x800 v1 align",
                  "positiveButton string -1 0x800 v1 align",
                  "altNegativeButton string -1 0x800 v1 align",
                  "altPositiveButton string -1 0x800 v1 align",
                  "gravity float 4 0x800 v1",
                  "dead float 4 0x800 v1",
                  "sensitivity float 4 0x800 v1",
                  "snap bool 1 0x800 v1",
                  "invert bool 1 0x800 v1 align",
                  "type int 4 0x800 v1",
                  "axis int 4 0x800 v1",
                  "joyNum int 4 0x800 v1",
              }));
}

TEST(InputManagerClass, RegisteredAsAGlobalManagerThatStartsWithTheDefaults)
{
    EXPECT_STREQ(ClassRegistry::GetClassName(InputManager::kClassID), "InputManager");
    EXPECT_EQ(ClassRegistry::GetSuperClassID(InputManager::kClassID), 6);
    EXPECT_TRUE(IsDerivedFrom(InputManager::kClassID, 6));
    Object* object = ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassID(), 13);
    InputManager& input = *static_cast<InputManager*>(object);
    EXPECT_EQ(input.m_Axes.size(), 18u);
    EXPECT_TRUE(input.simulateMouseWithTouches);
    EXPECT_FALSE(input.quitRequested);
    EXPECT_FALSE(input.resetRequested);
    DeleteObject(object);
}
