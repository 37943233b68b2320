#include "Game/Reversi/ReversiLevelFile.h"
#include "Game/Reversi/ReversiLevelLoader.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "ReversiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
std::map<std::string, std::string> s_Assets;
std::vector<std::string> s_Messages;

// The engine's side of Resources.Load and TextAsset.text, as the bindings answer them: a text
// asset for each path the test filled, null for the others.
std::map<const lintra::Object*, std::string> s_Texts;

lintra::Object* LoadResource(lintra::String* path, lintra::Object*)
{
    const auto found = s_Assets.find(System::StringMembers::ToUTF8(path));
    if (found == s_Assets.end())
        return nullptr;
    auto* asset = lintra::New<KestoEngine::TextAsset>(&lintra::ClassStorage<KestoEngine::TextAsset>());
    s_Texts[asset] = found->second;
    return asset;
}

lintra::String* TextOf(KestoEngine::TextAsset* asset)
{
    return System::StringMembers::FromUTF8(s_Texts.at(asset));
}

void Collect(const std::string& message, const std::string&, LogType)
{
    s_Messages.push_back(message);
}

const std::string kBoard = "........\n........\n........\n...ab...\n...ba...\n........\n........\n........\n";

class ReversiLevelLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Assets.clear();
        s_Messages.clear();
        s_Texts.clear();
        lintra::runtime_api_add_internal_call("KestoEngine.Resources::Load(System.String,System.Type)",
                                              reinterpret_cast<const void*>(&LoadResource));
        lintra::runtime_api_add_internal_call("KestoEngine.TextAsset::get_text()",
                                              reinterpret_cast<const void*>(&TextOf));
        SetLogCallback(&Collect, true);
        ai = ReversiAI::New();
        ai->Start();
        ai->SetAIParameters(1, 1, 1, 1, 3, 50);
        loader = ReversiLevelLoader::New();
        loader->UseComputerPlayer(ai);
    }
    void TearDown() override
    {
        SetLogCallback(nullptr, false);
    }
    bool Load(int32_t level, const std::string& text)
    {
        s_Assets[ReversiLevelAssetPath(level)] = text;
        return loader->LoadLevel(level);
    }
    std::string AllMessages() const
    {
        std::string all;
        for (const std::string& m : s_Messages)
            all += m + "\n";
        return all;
    }

    ReversiAI* ai = nullptr;
    ReversiLevelLoader* loader = nullptr;
};

TEST_F(ReversiLevelLoaderTest, ObjectiveBoardAndDefaultTuning)
{
    ASSERT_TRUE(Load(-1, "2 15\n" + kBoard + "\n"));
    EXPECT_EQ(loader->GetObjectiveMode(), u'2');
    EXPECT_EQ(loader->GetObjectiveTarget(), 15);
    ReversiBoard* board = loader->GetLevel();
    EXPECT_EQ(board->GetTileColour(3, 3), 1);
    EXPECT_EQ(board->GetTileColour(3, 4), -1);
    EXPECT_EQ(board->GetTileColour(0, 0), 0);
    EXPECT_EQ(ai->lookAheadDepth, 3) << "an empty tenth line keeps the computer player's values";
    EXPECT_EQ(ai->i_bestMoveChance, 50);
    EXPECT_EQ(System::StringMembers::ToUTF8(loader->s_loadedLevelString->Elements()[3]), "...ab...");
}

TEST_F(ReversiLevelLoaderTest, KeyPositionsTuningAndLineEnds)
{
    const std::string text =
        "4 -2\r\nx......x\r\n..ab....\r\n........\r........\n........\n........\n........\n........\n5\n2\n3\n4\n2\n80\nignored";
    ASSERT_TRUE(Load(12, text)) << AllMessages();
    EXPECT_EQ(loader->GetObjectiveTarget(), -2);
    lintra::List<KestoEngine::Vector2>* keys = loader->GetKeyPositions();
    ASSERT_EQ(keys->get_Count(), 2);
    EXPECT_EQ(keys->get_Item(0).x, 0.0f);
    EXPECT_EQ(keys->get_Item(0).y, 0.0f);
    EXPECT_EQ(keys->get_Item(1).y, 7.0f);
    EXPECT_EQ(loader->GetLevel()->GetTileColour(0, 0), 0);
    EXPECT_EQ(loader->GetLevel()->GetTileColour(1, 2), 1);
    EXPECT_EQ(loader->GetLevel()->GetTileColour(1, 3), -1);
    EXPECT_EQ(ai->forfeitWeight, 5);
    EXPECT_EQ(ai->frontierWeight, 2);
    EXPECT_EQ(ai->mobilityWeight, 3);
    EXPECT_EQ(ai->stabilityWeight, 4);
    EXPECT_EQ(ai->lookAheadDepth, 2);
    EXPECT_EQ(ai->i_bestMoveChance, 80);
}

TEST_F(ReversiLevelLoaderTest, DepthBelowOneIsClampedWithWarning)
{
    ASSERT_TRUE(Load(3, "1 20\n" + kBoard + "0\n0\n0\n0\n0\n100\n"));
    EXPECT_EQ(ai->lookAheadDepth, 1);
    EXPECT_NE(AllMessages().find("lookAheadDepth 0"), std::string::npos) << AllMessages();
}

TEST_F(ReversiLevelLoaderTest, DepthAboveTheValidatorsMaximumIsClampedWithAWarningNamingTheLevel)
{
    ASSERT_TRUE(Load(7, "1 20\n" + kBoard + "0\n0\n0\n0\n10\n100\n"));
    EXPECT_EQ(ai->lookAheadDepth, kReversiDeepestLookAhead);
    const std::string messages = AllMessages();
    EXPECT_NE(messages.find(ReversiLevelAssetPath(7) + ": lookAheadDepth 10 is above 6"), std::string::npos) << messages;

    ASSERT_TRUE(Load(8, "1 20\n" + kBoard + "0\n0\n0\n0\n6\n100\n"));
    EXPECT_EQ(ai->lookAheadDepth, kReversiDeepestLookAhead);
    EXPECT_EQ(AllMessages(), messages) << "the deepest allowed depth is taken as it is";
}

// Every refused file names the asset and the line, and leaves the previous level in place.
TEST_F(ReversiLevelLoaderTest, MalformedFilesAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(Load(1, "1 20\n" + kBoard + "\n"));
    ReversiBoard* previous = loader->GetLevel();
    struct Case
    {
        const char* name;
        std::string text;
        const char* expected;
    };
    const std::string rows9 = kBoard.substr(0, kBoard.size());
    const Case cases[] = {
        {"empty", "", "line 1"},
        {"no target", "1 \n" + kBoard + "\n", "line 1: the objective"},
        {"target not numeric", "1 ten\n" + kBoard + "\n", "line 1"},
        {"target overflows", "1 2147483648\n" + kBoard + "\n", "line 1"},
        {"short row", "1 5\n........\n....\n" + kBoard.substr(18) + "\n", "line 3: board row 1 holds 4"},
        {"rows missing", "1 5\n........\n", "line 3"},
        {"no tenth line", "1 5\n" + rows9, "line 10"},
        {"x outside modes 3 and 4", "2 5\nx.......\n" + kBoard.substr(9) + "\n", "line 2: 'x'"},
        {"tuning not numeric", "1 5\n" + kBoard + "1\n2\nthree\n4\n2\n80\n", "line 12"},
        {"tuning short", "1 5\n" + kBoard + "1\n2\n3\n", "line 13"},
    };
    for (const Case& c : cases)
    {
        s_Messages.clear();
        EXPECT_FALSE(Load(7, c.text)) << c.name;
        const std::string all = AllMessages();
        EXPECT_NE(all.find(std::string("Levels Linear 1/reversilevel7 ") + c.expected), std::string::npos)
            << c.name << ": " << all;
        EXPECT_EQ(loader->GetLevel(), previous) << c.name;
        EXPECT_EQ(loader->GetObjectiveMode(), u'1') << c.name;
        EXPECT_EQ(loader->GetObjectiveTarget(), 20) << c.name;
        EXPECT_EQ(ai->lookAheadDepth, 3) << c.name;
    }
    s_Messages.clear();
    EXPECT_FALSE(loader->LoadLevel(99));
    EXPECT_NE(AllMessages().find("reversilevel99: the level file does not exist"), std::string::npos);
}

TEST(ReversiLevelFile, ReportsEveryProblem)
{
    ReversiLevelData data;
    std::vector<ReversiLevelProblem> problems;
    EXPECT_FALSE(ParseReversiLevel(u"9 z\n.x..\n", data, problems));
    std::vector<int32_t> lines;
    for (const ReversiLevelProblem& p : problems)
        lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ReversiLevelFile, IntegersAsTheGameParsesThem)
{
    const std::pair<std::u16string, int32_t> good[] = {
        {u"15", 15}, {u" +7 ", 7}, {u"\t-2147483648", INT32_MIN}, {u"2147483647", INT32_MAX}};
    for (const auto& [text, expected] : good)
    {
        int32_t value = 0;
        EXPECT_TRUE(ParseLevelInteger(text, value));
        EXPECT_EQ(value, expected);
    }
    for (const std::u16string bad : {u"", u" ", u"-", u"1 2", u"0x10", u"2147483648", u"1.5", u"--1"})
    {
        int32_t value = 0;
        EXPECT_FALSE(ParseLevelInteger(bad, value));
    }
}
} // namespace
