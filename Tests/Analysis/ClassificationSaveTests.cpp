// The client's saved state: stored slide lists of any length become the 50 slots, a second run
// on the same save restores the buffer, the dataset and the account and fills on, slot indices
// outside the buffer answer empty or false with a log line, and the scene's choice of slot puts
// the control slides first.
#include "Game/Shell/ConfigParams.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Services/ServiceHub.h"
#include "Tests/Analysis/ClassificationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ClassificationSaveTests
{
namespace
{
using ClassificationSave = ClassificationTest;

std::vector<std::string> Slots(Game::TextArray slots)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < slots->Length(); ++i)
        texts.push_back(Utf8(slots->At(i)));
    return texts;
}

std::string Repeated(const std::string& element, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? "," : "") + element + std::to_string(i);
    return text;
}
} // namespace

TEST(ClassificationSlideLists, AStoredListOfAnyLengthBecomesTheFiftySlots)
{
    struct Case
    {
        std::string stored;
        const char* missing;
        std::vector<std::string> first;
        std::string fiftieth;
    };
    const Case cases[] = {
        {"", "0", {"0", "0"}, "0"},
        {"1,,1", "0", {"1", "0", "1", "0"}, "0"},
        {"a,b", "", {"a", "b", ""}, ""},
        {Repeated("s", 60), "", {"s0", "s1"}, "s49"},
        {Repeated("s", 50) + ",", "", {"s0"}, "s49"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stored);
        const std::vector<std::string> slots = Slots(Game::SplitSlideList(Text(test.stored), test.missing));
        ASSERT_EQ(slots.size(), 50u);
        for (size_t i = 0; i < test.first.size(); ++i)
            EXPECT_EQ(slots[i], test.first[i]) << i;
        EXPECT_EQ(slots[49], test.fiftieth);
    }
    EXPECT_EQ(Slots(Game::SplitSlideList(nullptr, "0")), std::vector<std::string>(50, "0"));
}

TEST_F(ClassificationSave, ASecondRunOnTheSaveRestoresTheBufferAndFillsOn)
{
    StartClient();
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 4)", 800));
    ASSERT_TRUE(RunUntil([&] { return !client->get_webRequestInProgress(); }, 40));
    const std::string ids = SavedValue("cellaraSlideIDs");
    const std::string statuses = SavedValue("cellaraSlideStatus");
    const std::string group = Utf8(client->currentGroupID);
    const std::string configuration = Utf8(client->GetJSON());

    // A new run: the program's objects anew over the save on disk.
    EndRun();
    ClearLog();
    StartClient();
    Frame();
    EXPECT_EQ(Utf8(client->GetAllSlideIDs()), ids);
    EXPECT_EQ(Utf8(client->currentGroupID), group);
    EXPECT_EQ(Utf8(client->GetJSON()), configuration);
    EXPECT_TRUE(LoggedContaining("[Analysis:b] currentGroupID: " + group));
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_TRUE(client->IsSlideClean(slot)) << slot;
    EXPECT_FALSE(client->IsSlideClean(5));

    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 200));
    EXPECT_TRUE(LoggedContaining("[Analysis] User already exists."));
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] DownloadSlide successful. (buffer index 5)", 200));
    EXPECT_TRUE(LoggedContaining("[Analysis] Using same dataset: red_membranes"));
    EXPECT_FALSE(LoggedContaining("FullyClearCachesForNewDataSet"));
    EXPECT_EQ(SplitList(SavedValue("cellaraSlideIDs"))[0], SplitList(ids)[0]);
    EXPECT_NE(SavedValue("cellaraSlideStatus"), statuses);
}

TEST_F(ClassificationSave, SlotIndicesOutsideTheBufferAnswerEmptyOrFalse)
{
    Kits::SetServiceSettings(Kits::ServiceSettings());
    StartClient();
    Frame();
    client->SetSlideStatusAtIndex(Text("1"), 3);
    for (const int32_t index : {-1, 50, 1000})
    {
        SCOPED_TRACE(index);
        ClearLog();
        EXPECT_EQ(Utf8(client->GetSlideIDAtIndex(index)), "");
        EXPECT_EQ(Utf8(client->GetSlideStatusAtIndex(index)), "");
        EXPECT_FALSE(client->IsSlideClean(index));
        EXPECT_FALSE(client->IsSlideCleanLog(index));
        client->SetSlideStatusAtIndex(Text("1"), index);
        client->set_currentSlideIndex(index);
        EXPECT_EQ(client->get_currentSlideIndex(), 0);
        EXPECT_TRUE(LoggedContaining("buffer slot " + std::to_string(index) + " is outside 0 to 49."));
    }
    EXPECT_EQ(Utf8(client->GetSlideStatusAtIndex(3)), "1");
    EXPECT_EQ(client->GetFirstDirtyBufferSlotForNewImage(), 0);
    client->set_currentSlideIndex(49);
    client->MoveToNextSlide();
    EXPECT_EQ(client->GetActiveSlideIndex(), 0);
}

// The first slides a player sees of a dataset are its control slides while fewer than three were
// completed; after that, control slides no longer count as slides to show.
TEST_F(ClassificationSave, TheSceneIsGivenControlSlidesFirst)
{
    Kits::SetServiceSettings(Kits::ServiceSettings());
    StartClient();
    Frame();
    struct Case
    {
        const char* name;
        // Slot contents: "c" a ready control slide, "s" a ready subject, "-" empty.
        std::string slots;
        int32_t completed;
        int32_t active;
        bool has;
        bool got;
        int32_t chosen;
    };
    const Case cases[] = {
        {"a control slide first", "s-c", 0, 0, true, true, 2},
        {"the active control slide stays", "c-c", 1, 2, true, true, 2},
        {"three completed: the active subject stays", "c-s", 3, 2, true, true, 2},
        {"three completed: only control slides", "cc--", 3, 3, false, true, 0},
        {"nothing ready", "----", 0, 0, false, false, 49},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        for (int32_t i = 0; i < Game::CelManager::SLIDE_BUFFER_SIZE; ++i)
        {
            const char kind = i < static_cast<int32_t>(test.slots.size()) ? test.slots[static_cast<size_t>(i)] : '-';
            client->slideID->At(i) = Text(kind == 'c' ? "control" + std::to_string(i + 1) + "-x" : std::to_string(4000 + i));
            client->slideStatus->At(i) = Text(kind == '-' ? "0" : "1");
        }
        game->set_numControlSlidesCompleted(test.completed);
        client->set_currentSlideIndex(test.active);
        EXPECT_EQ(client->HasCleanBufferSlotForAnalysis(), test.has);
        EXPECT_EQ(client->GetAndSetFirstCleanBufferSlotForAnalysis(), test.got);
        EXPECT_EQ(client->GetActiveSlideIndex(), test.chosen);
    }
}
} // namespace ClassificationSaveTests
