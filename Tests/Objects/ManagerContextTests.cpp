#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <gtest/gtest.h>

namespace
{
Object* NewManager(int32_t classID)
{
    return ClassRegistry::CreateObject(classID, 0, kMemManager, ObjectCreationMode::Default);
}
} // namespace

TEST(ManagerTable, SlotClassIDsAfterStart)
{
    InitializeManagerClassIDs();
    constexpr int32_t kExpected[kManagerSlotCount] = {129, 13,  78,  11,  94,  116, 30, 5,   98,  55,  141,
                                                      47,  147, 149, 155, 126, 19,  29, 104, 127, 157, 196};
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerTable().classIDs[slot], kExpected[slot]) << kManagerSlotClassNames[slot];
}

TEST(ManagerTable, DestroyingAManagerClearsEverySlotThatHoldsIt)
{
    Object* timeManager = NewManager(5);
    Object* tagManager = NewManager(78);
    ASSERT_NE(timeManager, nullptr);
    SetGlobalManager(kTimeManagerSlot, timeManager);
    SetGlobalManager(kDelayedCallManagerSlot, timeManager);
    SetGlobalManager(kTagManagerSlot, tagManager);
    EXPECT_TRUE(HasGlobalManager(kTimeManagerSlot));
    EXPECT_EQ(GetGlobalManager(kTimeManagerSlot), timeManager);

    DeleteObject(timeManager);
    EXPECT_EQ(GetGlobalManagerIfExists(kTimeManagerSlot), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kDelayedCallManagerSlot), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kTagManagerSlot), tagManager);
    DeleteObject(tagManager);
    EXPECT_FALSE(HasGlobalManager(kTagManagerSlot));
    EXPECT_EQ(GetGlobalManagerIfExists(-1), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kManagerSlotCount), nullptr);
}

TEST(ManagerTable, ManagerBasesAnswerTheirClassAndName)
{
    Object* timeManager = NewManager(5);
    Object* sceneSettings = NewManager(29);
    EXPECT_TRUE(IsDerivedFrom(timeManager->GetClassID(), GlobalGameManager::kClassID));
    EXPECT_TRUE(IsDerivedFrom(sceneSettings->GetClassID(), LevelGameManager::kClassID));
    EXPECT_EQ(timeManager->GetName(), "TimeManager");
    EXPECT_EQ(sceneSettings->GetName(), "SceneSettings");
    EXPECT_EQ(ClassRegistry::CreateObject(GameManager::kClassID, 0, kMemManager, ObjectCreationMode::Default),
              nullptr);
    static_cast<GameManager*>(timeManager)->FrameUpdate();
    static_cast<GameManager*>(timeManager)->ResetForQuit();
    DeleteObject(timeManager);
    DeleteObject(sceneSettings);
}

TEST(ManagerTable, NoDisplayForAnyIndex)
{
    for (int32_t index : {0, 1, 7})
        EXPECT_EQ(GetDisplayForIndex(index), nullptr);
    ActivateDisplay(nullptr);
}
