// The popup contract: a popup binds once to the scene's manager (by tag, or by name), its button
// operations report under the popup's current name, only popUpEnded and KillitWithFire take it
// away, and its exit tweens play by exact name. A popup without a manager logs each report.
#include "Game/Shell/FBManager.h"
#include "Game/Shell/PopUpChild.h"
#include "Game/Shell/PopUpManager.h"
#include "Game/Shell/ShareAppPopupManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagRegistry.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>
#include <vector>

namespace PopUpFrameworkTests
{
// A scene's catalogue of popups as the scenes subclass the manager: it records every report.
struct RecordingPopUpManager : Game::PopUpManager
{
    LINTRA_OBJECT(RecordingPopUpManager, Game::PopUpManager)

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> reports;
        return reports;
    }
    void Record(const std::string& what) { Reports().push_back(Utf8(get_gameObject()->get_name()) + ": " + what); }

    void popUpDissmissedByUser(lintra::String* name, int32_t code) override
    {
        Record("dismissed " + Utf8(name) + " " + std::to_string(code));
    }
    void popUpEnded(lintra::String* name) override { Record("ended " + Utf8(name)); }
    void popUpCustomTrigger(lintra::String* name) override { Record("custom " + Utf8(name)); }
    void popUpDissmissedByUserALT(lintra::String* name, int32_t id) override
    {
        Record("alternative " + Utf8(name) + " " + std::to_string(id));
    }
};

// clang-format off
LINTRA_CLASS(RecordingPopUpManager, "Assembly-CSharp.dll", "", "RecordingPopUpManager", Game::PopUpManager, lintra::kClassPublic)
    LINTRA_VIRTUAL(popUpDissmissedByUser, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpEnded, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpCustomTrigger, lintra::kMethodPublic)
    LINTRA_VIRTUAL(popUpDissmissedByUserALT, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
using Game::PopUpChild;

class PopUpTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        RecordingPopUpManager::Reports().clear();
        if (FindTagByName("Untagged") != 0)
            RegisterDefaultTagsAndLayers();
        if (FindTagByName(PopUpChild::kManagerTag) == -1)
            RegisterTagName(kFirstUserTagID + 7, PopUpChild::kManagerTag);
    }

    // A scene object carrying a recording manager, tagged as managers are.
    RecordingPopUpManager* NewManager(const char* name, bool tagged = true)
    {
        KestoEngine::GameObject* object = NewObject(name);
        if (tagged)
        {
            GameObject* native = ScriptingObjectToGameObject(object);
            native->SetTag(static_cast<uint16_t>(FindTagByName(PopUpChild::kManagerTag)));
            native->UpdateActiveListMembership();
        }
        return object->AddComponent<RecordingPopUpManager>();
    }

    // A started popup on its own object, bound as `managerName` says.
    PopUpChild* NewPopup(const char* name, const char* managerName = "")
    {
        PopUpChild* popup = NewObject(name)->AddComponent<PopUpChild>();
        popup->managerName = Text(managerName);
        popup->Start();
        return popup;
    }

    int32_t Count(const std::string& line) const
    {
        int32_t count = 0;
        for (const std::string& logged : Logged())
            count += logged == line ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(PopUpTest, TheManagersOperationsKeepTheirSlotsInOrder)
{
    const char* const order[] = {"openPopUp",  "closePopUpWithID",   "popUpDissmissedByUser",
                                 "popUpEnded", "popUpCustomTrigger", "popUpDissmissedByUserALT"};
    const auto find = [](lintra::ClassInfo& klass, const char* name) -> const lintra::MethodInfo* {
        for (const lintra::MethodInfo& method : klass.methods)
            if (std::string(method.name) == name)
                return &method;
        return nullptr;
    };
    int32_t previous = -1;
    for (const char* name : order)
    {
        const lintra::MethodInfo* method = find(lintra::ClassStorage<Game::PopUpManager>(), name);
        ASSERT_NE(method, nullptr) << name;
        EXPECT_GT(method->slot, previous) << name;
        previous = method->slot;
    }
    // A scene's subclass overrides in the base's slot.
    EXPECT_EQ(find(lintra::ClassStorage<RecordingPopUpManager>(), "popUpEnded")->slot,
              find(lintra::ClassStorage<Game::PopUpManager>(), "popUpEnded")->slot);
    // The base answers no popup and logs the two reports it hears.
    Game::PopUpManager* base = NewObject("Base")->AddComponent<Game::PopUpManager>();
    EXPECT_FALSE(base->openPopUp(Text("Any")));
    base->popUpDissmissedByUser(Text("Any"), 1);
    base->popUpEnded(Text("Any"));
    EXPECT_TRUE(LoggedLine("popUp Dissmissed By User"));
    EXPECT_TRUE(LoggedLine("popUpEnded"));
}

TEST_F(PopUpTest, APopupBindsToTheLastTaggedManagerOrToTheOneItNames)
{
    NewManager("First Manager");
    NewManager("Second Manager");
    // A tagged object without a manager is passed over.
    KestoEngine::GameObject* plain = NewObject("Tagged Plain");
    ScriptingObjectToGameObject(plain)->SetTag(static_cast<uint16_t>(FindTagByName(PopUpChild::kManagerTag)));
    ScriptingObjectToGameObject(plain)->UpdateActiveListMembership();
    lintra::ArrayOf<KestoEngine::GameObject*>* tagged =
        KestoEngine::GameObject::FindGameObjectsWithTag(Text(PopUpChild::kManagerTag));
    ASSERT_EQ(tagged->Length(), 3);
    RecordingPopUpManager* last = nullptr;
    for (int32_t i = 0; i < tagged->Length(); ++i)
        if (auto* manager = tagged->At(i)->GetComponent<RecordingPopUpManager>())
            last = manager;

    PopUpChild* popup = NewPopup("Tutorial");
    EXPECT_EQ(popup->popman, last);
    EXPECT_EQ(Count("Found a PopUpManager"), 2);

    // By name: the object "PopUpManager" only, untagged or not; any other name binds none.
    RecordingPopUpManager* named = NewManager("PopUpManager", false);
    EXPECT_EQ(NewPopup("Named", "PopUpManager")->popman, named);
    EXPECT_EQ(NewPopup("Daily", "DailyLogin")->popman, nullptr);
    EXPECT_EQ(NewPopup("Other", "WorldPopUps")->popman, nullptr);
}

TEST_F(PopUpTest, ButtonsReportUnderThePopupsCurrentNameAndLeaveItUp)
{
    NewManager("Manager");
    PopUpChild* popup = NewPopup("Question");
    using Operation = void (PopUpChild::*)();
    struct Case
    {
        Operation operation;
        const char* line; // logged first, or "" for none
        const char* report;
    };
    const Case cases[] = {
        {&PopUpChild::popUpDissmissedByUser, "popUp Dissmissed By User", "dismissed Question 0"},
        {&PopUpChild::popUpDissmissedByUserYES, "YES popUp Dissmissed By User", "dismissed Question 1"},
        {&PopUpChild::popUpDissmissedByUserNO, "NO popUp Dissmissed By User", "dismissed Question 2"},
        {&PopUpChild::popUpDissmissedByUserALT0, "popUp Dissmissed By User with this unique method", "alternative Question 0"},
        {&PopUpChild::popUpDissmissedByUserALT10, "popUp Dissmissed By User with this unique method", "alternative Question 10"},
        {&PopUpChild::popUpCustomTrigger, "", "custom Question"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.report);
        ClearLog();
        RecordingPopUpManager::Reports().clear();
        (popup->*test.operation)();
        EXPECT_EQ(RecordingPopUpManager::Reports(), std::vector<std::string>{std::string("Manager: ") + test.report});
        EXPECT_EQ(Logged(), std::string(test.line).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{test.line});
    }

    // A button wired to ALT7 on the renamed popup: the new name and 7, and the popup stays.
    popup->get_gameObject()->set_name(Text("Renamed"));
    RecordingPopUpManager::Reports().clear();
    dfButton* button = popup->get_gameObject()->AddComponent<dfButton>();
    dfEventBinding* binding = popup->get_gameObject()->AddComponent<dfEventBinding>();
    binding->sourceComponent = button;
    binding->eventName = Text("Click");
    binding->targetObject = popup->get_gameObject();
    binding->targetComponent = Text("PopUpChild");
    binding->targetMethod = Text("popUpDissmissedByUserALT7");
    button->DoClick();
    EndFrame();
    EXPECT_EQ(RecordingPopUpManager::Reports(), std::vector<std::string>{"Manager: alternative Renamed 7"});
    EXPECT_NE(KestoEngine::GameObject::Find(Text("Renamed")), nullptr);
}

TEST_F(PopUpTest, OnlyTheEndAndKillitWithFireTakeThePopupAway)
{
    NewManager("Manager");
    PopUpChild* ended = NewPopup("Ending");
    ClearLog();
    ended->popUpEnded();
    EXPECT_EQ(RecordingPopUpManager::Reports(), std::vector<std::string>{"Manager: ended Ending"});
    EXPECT_EQ(Logged().front(), "popUpEnded");
    NewPopup("Burnt")->KillitWithFire();
    EndFrame();
    EXPECT_EQ(KestoEngine::GameObject::Find(Text("Ending")), nullptr);
    EXPECT_EQ(KestoEngine::GameObject::Find(Text("Burnt")), nullptr);
    EXPECT_EQ(RecordingPopUpManager::Reports().size(), 1u) << "KillitWithFire reports nothing";
}

TEST_F(PopUpTest, WithoutAManagerEachReportIsALoggedErrorAndThePopupStays)
{
    PopUpChild* popup = NewPopup("Orphan");
    ClearLog();
    popup->popUpDissmissedByUserYES();
    popup->popUpDissmissedByUserALT3();
    popup->popUpCustomTrigger();
    popup->popUpEnded();
    EndFrame();
    for (const char* report : {"popUpDissmissedByUser", "popUpDissmissedByUserALT", "popUpCustomTrigger", "popUpEnded"})
        EXPECT_TRUE(LoggedLine(std::string("[PopUpChild] \"Orphan\" has no PopUpManager to report ") + report + " to"))
            << report;
    EXPECT_NE(KestoEngine::GameObject::Find(Text("Orphan")), nullptr);
}

TEST_F(PopUpTest, ATweenPlaysByItsExactName)
{
    NewManager("Manager");
    KestoEngine::GameObject* root = NewObject("Sliding");
    root->AddComponent<dfPanel>();
    std::vector<dfTweenVector3*> tweens;
    for (const char* name : {"SlideIn", "Slidein", "SlideIn"})
    {
        KestoEngine::GameObject* child = NewObject("Part");
        child->get_transform()->SetParent(root->get_transform());
        child->AddComponent<dfPanel>();
        dfTweenVector3* tween = child->AddComponent<dfTweenVector3>();
        tween->set_TweenName(Text(name));
        tween->set_Length(1.0f);
        tweens.push_back(tween);
    }
    PopUpChild* popup = root->AddComponent<PopUpChild>();
    popup->Start();
    ASSERT_EQ(popup->Tweens->Length(), 3);
    popup->playTweenWithName(Text("SlideIn"));
    EXPECT_TRUE(tweens[0]->get_IsPlaying());
    EXPECT_FALSE(tweens[1]->get_IsPlaying());
    EXPECT_TRUE(tweens[2]->get_IsPlaying());
    popup->playTweenWithName(Text("SlideOut"));
    EXPECT_FALSE(tweens[1]->get_IsPlaying());
}

TEST_F(PopUpTest, TheShareAppAnswersGoToTheSocialGlue)
{
    UseServices(false);
    SetEngineTime(0.0);
    NewObject("FBManager")->AddComponent<Game::FBManager>();
    Game::ShareAppPopupManager* answers = NewObject("Share App")->AddComponent<Game::ShareAppPopupManager>();
    answers->popUpDissmissedByUserYES();
    answers->popUpDissmissedByUserNO();
    // Yes posts the app share at the frame's end; no only says so.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"YES popUp Dissmissed By User", "NO popUp Dissmissed By User"}));
    EndFrame();
    EXPECT_TRUE(LoggedLine("[Facebook] Doing FB.Feed for app share"));
}
} // namespace PopUpFrameworkTests
