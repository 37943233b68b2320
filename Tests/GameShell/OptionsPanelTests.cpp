// The options panel's pairs of buttons, refreshed only as the panel is shown or hidden, and the
// rich-text divider that cuts the terms into sections, lays them out and draws only those in the
// visible band.
#include "Game/Shell/Options.h"
#include "Game/Shell/RichTextDivider.h"
#include "Tests/GameShell/GameShellFixture.h"

namespace OptionsPanelTests
{
using Game::GameManager;

class OptionsPanelTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        game = NewGameManager();
        panel = NewObject("Options")->AddComponent<dfPanel>();
        options = panel->get_gameObject()->AddComponent<Game::Options>();
        dfButton** fields[] = {&options->musicOnButton,         &options->musicOffButton,
                               &options->soundOnButton,         &options->soundOffButton,
                               &options->notificationsOnButton, &options->notificationsOffButton,
                               &options->trackingOnButton,      &options->trackingOffButton};
        int index = 0;
        for (dfButton** field : fields)
            *field = NewObject(("Button " + std::to_string(index++)).c_str())->AddComponent<dfButton>();
    }

    // Which button of each pair shows: "on", "off" or "both"/"none" for a broken pair.
    std::vector<std::string> Shown() const
    {
        const std::pair<dfButton*, dfButton*> pairs[] = {{options->musicOnButton, options->musicOffButton},
                                                         {options->soundOnButton, options->soundOffButton},
                                                         {options->notificationsOnButton, options->notificationsOffButton},
                                                         {options->trackingOnButton, options->trackingOffButton}};
        std::vector<std::string> shown;
        for (const auto& [on, off] : pairs)
            shown.push_back(on->get_IsVisible() == off->get_IsVisible() ? "both or none" : on->get_IsVisible() ? "on" : "off");
        return shown;
    }

    GameManager* game = nullptr;
    dfPanel* panel = nullptr;
    Game::Options* options = nullptr;
};

TEST_F(OptionsPanelTest, TheHandlersSetTheSettingsAndThePairsFollowWhenThePanelIsHiddenOrShown)
{
    game->musicOn = true;
    game->soundOn = false;
    game->set_notificationsOn(true);
    game->trackingOn = false;
    options->Start();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"on", "off", "on", "off"}));

    // Open panel: the first frame notes it visible and refreshes; presses change only the settings.
    options->Update();
    options->MusicOff();
    options->SoundOn();
    options->NotificationsOff();
    options->TrackingOn();
    options->Update();
    EXPECT_FALSE(game->musicOn);
    EXPECT_TRUE(game->soundOn);
    EXPECT_FALSE(game->get_notificationsOn());
    EXPECT_TRUE(game->trackingOn);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"on", "off", "on", "off"}));

    panel->Hide();
    options->Update();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"off", "on", "off", "on"}));

    options->MusicOn();
    options->SoundOff();
    options->NotificationOn();
    options->TrackingOff();
    panel->Show();
    options->Update();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"on", "off", "on", "off"}));
}

TEST_F(OptionsPanelTest, AMissingButtonStopsTheRefreshThereWithAnError)
{
    game->musicOn = false;
    game->soundOn = false;
    options->notificationsOffButton = nullptr;
    dfButton* tracking = options->trackingOnButton;
    tracking->Hide();
    options->Start();
    EXPECT_TRUE(LoggedContaining("[Options] \"Options\" has no notifications off button"));
    EXPECT_FALSE(options->musicOnButton->get_IsVisible());
    EXPECT_TRUE(options->soundOffButton->get_IsVisible());
    EXPECT_FALSE(tracking->get_IsVisible()) << "the pairs after the broken one are left as they were";
}

class RichTextDividerTest : public GameShellTest
{
protected:
    Game::RichTextDivider* NewDivider(const std::string& text)
    {
        NewGuiRoot();
        KestoEngine::GameObject* scroll = NewObject("Terms Scroll");
        auto* source = scroll->AddComponent<dfRichTextLabel>();
        source->set_Text(Text(text.c_str()));
        KestoEngine::GameObject* templateObject = NewObject("Section Template");
        templateObject->AddComponent<dfRichTextLabel>()->set_Size(KestoEngine::Vector2(500.0f, 120.0f));
        auto* divider = scroll->AddComponent<Game::RichTextDivider>();
        divider->t = source;
        divider->rtgo = templateObject;
        return divider;
    }

    static std::vector<std::string> SectionNames(Game::RichTextDivider* divider)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < divider->numberofObjects; ++i)
            names.push_back(Utf8(divider->newText->At(i)->get_name()) + "=" + Utf8(divider->nt->At(i)->get_Text()));
        return names;
    }
};

TEST_F(RichTextDividerTest, TheTextIsCutAtEveryMarkerEmptyPiecesIncluded)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> sections;
    };
    const Case cases[] = {{"a<split>b<split><split>c", {"a", "b", "", "c"}},
                          {"one section", {"one section"}},
                          {"<split>first", {"", "first"}},
                          {"", {""}}};
    for (const Case& entry : cases)
        EXPECT_EQ(Game::SplitSections(entry.text), entry.sections) << entry.text;

    Game::RichTextDivider* divider = NewDivider("a<split>b<split><split>c");
    divider->Start();
    EXPECT_EQ(divider->t, nullptr);
    EXPECT_EQ(divider->get_gameObject()->GetComponent<dfRichTextLabel>(), nullptr) << "the source label is removed";
    EXPECT_EQ(SectionNames(divider), (std::vector<std::string>{"part_0=<split>a", "part_1=<split>b", "part_2=<split>",
                                                               "part_3=<split>c"}));
    dfRichTextLabel* second = divider->nt->At(1);
    EXPECT_EQ(second->get_transform()->get_parent(), divider->get_transform());
    EXPECT_EQ(static_cast<int32_t>(second->get_Anchor()), 65);
    EXPECT_EQ(second->get_Position().x, 125.0f);
    EXPECT_EQ(second->get_Position().y, -divider->nt->At(0)->get_Height());
}

TEST_F(RichTextDividerTest, AfterTenFramesOfLayoutOnlyTheSectionsInsideTheBandShow)
{
    Game::RichTextDivider* divider = NewDivider("a<split>b<split>c");
    divider->Start();
    for (int frame = 0; frame < 10; ++frame)
        divider->Update();
    dfRichTextLabel* first = divider->nt->At(0);
    EXPECT_EQ(first->get_Position().x, -first->get_Width() / 2.0f);
    EXPECT_EQ(first->get_Position().y, -500.0f);
    EXPECT_TRUE(LoggedContaining("0nt[i].Height"));
    const float band = first->get_Height() / 1200.0f + 1.4f;
    EXPECT_FLOAT_EQ(divider->sectionheights->At(0), band);

    // World heights around the band's edges: above 98 and below the section's height + 100.
    struct Case
    {
        float y;
        bool shown;
    };
    const Case cases[] = {{98.0f, false}, {99.0f, true}, {band + 100.0f - 0.01f, true}, {band + 100.0f, false}, {-5.0f, false}};
    KestoEngine::Transform* clone = divider->newText->At(0)->get_transform();
    for (const Case& entry : cases)
    {
        clone->set_parent(nullptr);
        const KestoEngine::Vector3 at = clone->get_position();
        clone->set_position(KestoEngine::Vector3(at.x, entry.y, at.z));
        divider->Update();
        EXPECT_EQ(first->get_IsVisible(), entry.shown) << entry.y;
    }
}

TEST_F(RichTextDividerTest, MoreThanAHundredSectionsShowTheFirstHundredWithOneError)
{
    std::string text = "0";
    for (int i = 1; i < 105; ++i)
        text += "<split>" + std::to_string(i);
    Game::RichTextDivider* divider = NewDivider(text);
    divider->Start();
    EXPECT_EQ(divider->numberofObjects, 100);
    EXPECT_EQ(Utf8(divider->nt->At(99)->get_Text()), "<split>99");
    EXPECT_TRUE(LoggedContaining("The text has 105 sections; only the first 100 are shown"));
}
} // namespace OptionsPanelTests
