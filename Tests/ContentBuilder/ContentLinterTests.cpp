// The name linter over the game's own sources: they pass, and taking away any name the code looks
// up gives a message naming exactly that name.
#include "Tools/ContentBuilder/ContentLinter.h"
#include "Tools/ContentBuilder/GameNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace ContentBuilderTests
{
namespace
{
// The generated levels stand in as empty texts: the linter looks at names only.
Content::ContentSources GameSources()
{
    Content::ContentSources sources;
    std::string error;
    EXPECT_TRUE(Content::ReadContentSources(KESTO_SOURCE_DIR "/Data", sources, error)) << error;
    for (const std::string& path : Content::RequiredTextResources())
        if (std::none_of(sources.texts.begin(), sources.texts.end(), [&](const auto& text) { return text.first == path; }))
            sources.texts.emplace_back(path, std::string());
    return sources;
}

// The methods the game's sources bind GUI events to.
bool KnownMethod(const std::string& className, const std::string& method)
{
    static const std::set<std::pair<std::string, std::string>> kBound = {
        {"StartPanelBridge", "GoToReversiScene"},      {"AchievementsOpenButton", "click"},
        {"AchievementsManager", "UserWantsToLogIn"},   {"AchievementsManager", "UserDontWantToLogIn"},
        {"dfPanel", "Hide"},                           {"PopUpController", "shareToFaceBook"},
        {"PopUpController", "kill"},                   {"StartAudio", "PlayButtonSound"},
        {"FaceBookConnectController", "buttonClicked"}, {"ShareAppPopupManager", "popUpDissmissedByUserYES"},
        {"ShareAppPopupManager", "popUpDissmissedByUserNO"}, {"PopUpChild", "KillitWithFire"},
        {"AnalysisUI", "GoBackOneScreen"},             {"AnalysisUI", "OpenHelp"},
        {"AnalysisUI", "CloseHelp"},                   {"AnalysisUI", "AnalyseAgain"},
        {"PopUpChild", "popUpDissmissedByUser"},       {"StoryAudio", "PlayButtonClick"},
        {"HelpManager", "goBack"},                     {"HelpManager", "goForward"},
        {"HelpManager", "goBacktoWorld"},              {"IntroManager", "nextPanel"},
        {"FinishIntro", "GoToWorldScene"},             {"PopUpChild", "popUpDissmissedByUserALT0"},
        {"StartPanelBridge", "open_Achievements"},     {"StartPanelBridge", "open_Start"},
        {"StartPanelBridge", "PlayButtonSound"},       {"StartPanelBridge", "GoToReversiScene"},
        {"RatePopupHandler", "rateNowSelected"},       {"RatePopupHandler", "rateLaterSelected"},
        {"RatePopupHandler", "rateNeverSelected"},
        {"AnalysisUI", "OnOooopsError"},               {"AnalysisUI", "AdvanceIntroState"},
        {"AnalysisUI", "GoToInfoScene"},               {"ExitAnalysisInfoScene", "ExitScene"},
        {"FinishAnalysis", "GoToReversiScene"},
        // The Reversi HUD's and popups' buttons and tween ends.
        {"ReversiDFGUI", "StartGame"},                 {"ReversiDFGUI", "DisableObjectivePanel"},
        {"ReversiDFGUI", "SetPotionOne"},              {"ReversiDFGUI", "SetPotionTwo"},
        {"ReversiDFGUI", "SetPotionThree"},            {"ReversiDFGUI", "SetPotionFour"},
        {"ReversiDFGUI", "NextLevel"},                 {"ReversiDFGUI", "PreviousLevel"},
        {"ReversiGameplay", "PauseReversiGame"},       {"ReversiGameplay", "UnpauseReversiGame"},
        {"ReversiGameplay", "ResetLevel"},             {"FinishReversi", "GoToStoryScene"},
        {"FinishReversi", "GoToWorldScene"},           {"ReversiAudio", "PlayButtonSound"},
        // The end-of-world panel's buttons.
        {"EndOfGameHUD", "goHome"},                    {"EndOfGameHUD", "resetWorld"},
        {"FaceBookShareButton", "ShareToFaceBook"},    {"ReversiPopupManager", "ShowPopupReplay"},
        {"ReversiPopupManager", "HidePopupReplay"},    {"ReversiPopupManager", "ShowPopupQuit"},
        {"ReversiPopupManager", "HidePopupQuit"},      {"ReversiPopupManager", "DisableGeneralPopup"},
        {"ReversiPopupManager", "HideSpecialPotionPopup"}, {"ReversiPopupManager", "DisableSpecialPotionPopup"},
        {"dfPanel", "Show"},                           {"dfPanel", "Hide"},
        {"dfTweenVector3", "Play"},
        {"StartPanelBridge", "open_Options"},          {"StartPanelBridge", "open_GameInfo"},
        {"StartPanelBridge", "open_Credits"},          {"StartPanelBridge", "open_Accessibility"},
        {"StartPanelBridge", "open_Privacy"},          {"StartPanelBridge", "open_TermsAndConditions"},
        {"StartPanelBridge", "open_MOXA"},             {"StartPanelBridge", "openURL_FAQ"},
        {"StartPanelBridge", "openURL_Moxa"},          {"StartPanelBridge", "openURL_info"},
        {"StartPanelBridge", "openURL_privacy"},       {"StartPanelBridge", "openURL_termsandconditions"},
        {"dfLinkOpener", "OnLinkClicked"},
        {"MoreInfoPanelManager", "open"},              {"MoreInfoPanelManager", "close"},
        // The world's popups and menus.
        {"PopUpChild", "popUpEnded"},                  {"PopUpChild", "popUpCustomTrigger"},
        {"PopUpChild", "popUpDissmissedByUserYES"},    {"PopUpChild", "popUpDissmissedByUserNO"},
        {"WorldManager", "PauseInterupt"},             {"WorldManager", "UNPauseInterupt"},
        {"WorldManager", "homeButtonPressed"},         {"WorldManager", "gotoHelp"},
        {"WorldManager", "TapDroplets"},
        {"dfButton", "Show"},                          {"dfButton", "Hide"},
        {"Options", "MusicOn"},                        {"Options", "MusicOff"},
        {"Options", "SoundOn"},                        {"Options", "SoundOff"},
        {"Options", "NotificationOn"},                 {"Options", "NotificationsOff"},
        {"Options", "TrackingOn"},                     {"Options", "TrackingOff"},
        {"DebugPanelManager", "setVars"},
    };
    return kBound.count({className, method}) != 0;
}

template <class Container, class Predicate>
void EraseIf(Container& container, Predicate predicate)
{
    container.erase(std::remove_if(container.begin(), container.end(), predicate), container.end());
}
} // namespace

TEST(ContentLinter, TheGamesSourcesPass)
{
    const std::vector<std::string> problems = Content::LintContent(GameSources(), &KnownMethod);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

TEST(ContentLinter, EachMissingNameIsReportedByName)
{
    using Change = std::function<void(Content::ContentSources&)>;
    const Content::ContentSources s0 = GameSources();
    const auto token = [](Content::ContentSources& sources, const std::string& name) -> Content::LocalisedText& {
        return *std::find_if(sources.localisation.begin(), sources.localisation.end(),
                             [&](const Content::LocalisedText& text) { return text.token == name; });
    };
    const auto at = [&](const std::string& name) {
        Content::ContentSources copy = s0;
        return s0.localisationFile + ":" + std::to_string(token(copy, name).line) + ": token \"" + name + "\" ";
    };
    const auto scene = [](Content::ContentSources& sources, const std::string& name) -> Content::SceneText& {
        return sources.scenes[std::find(sources.sceneNames.begin(), sources.sceneNames.end(), name) - sources.sceneNames.begin()];
    };
    const std::vector<std::pair<Change, std::string>> cases = {
        {[](Content::ContentSources& s) { EraseIf(s.art.sprites, [](const auto& x) { return x.name == "slides_android"; }); },
         "no sprite \"slides_android\" in the GUI atlas"},
        {[](Content::ContentSources& s) {
             EraseIf(s.resources.assets, [](const auto& x) { return x.path == "ReversiEnvironment/Left/l-4"; });
             EraseIf(s.art.textures, [](const auto& x) { return x.material == "ReversiEnvironment/Left/l-4"; });
         },
         "no resource material \"ReversiEnvironment/Left/l-4\""},
        {[](Content::ContentSources& s) {
             EraseIf(s.texts, [](const auto& x) { return x.first == "Levels Linear 1/reversilevel-1"; });
         },
         "no text resource \"Levels Linear 1/reversilevel-1\""},
        {[](Content::ContentSources& s) { EraseIf(s.localisation, [](const auto& x) { return x.token == "NOTEtwo"; }); },
         "no localisation token \"NOTEtwo\""},
        // Every text of the table written: none empty, none its token's placeholder, none of three
        // words or more copied from the English into all four other languages.
        {[&](Content::ContentSources& s) { token(s, "STORYtwo").english = "Story two"; },
         at("STORYtwo") + "has a placeholder for its English text: \"Story two\""},
        {[&](Content::ContentSources& s) { token(s, "STORYtwo").translations[2] = "storytwo"; },
         at("STORYtwo") + "has a placeholder for its German text: \"storytwo\""},
        {[&](Content::ContentSources& s) { token(s, "PAUSEone").translations[1].clear(); },
         at("PAUSEone") + "has no French text"},
        {[&](Content::ContentSources& s) {
             Content::LocalisedText& text = token(s, "REVERSIforty");
             text.translations.fill(text.english = "Uh oh, no!");
         },
         at("REVERSIforty") + "has its English text copied into every other language"},
        {[&](Content::ContentSources& s) { s.art.textures.push_back({"ReversiTiles/lava", {"Board/Tiles.svg", "gold"}, 8, 8, 99}); },
         s0.art.folder + "/Textures.txt:99: texture of no resource material or sprite \"ReversiTiles/lava\""},
        {[](Content::ContentSources& s) { EraseIf(s.tags, [](const auto& x) { return x == "ManagerTag"; }); },
         "tag \"ManagerTag\" is not in the build"},
        {[](Content::ContentSources& s) { s.sceneNames.push_back("Reversi"); }, "scene \"Reversi\" must not be in the build"},
        {[&](Content::ContentSources& s) {
             EraseIf(scene(s, "Reversi-NewUI").objects, [](const auto& x) { return x.path == "Gem_Target_Top"; });
         },
         "scene \"Reversi-NewUI\" has no object \"Gem_Target_Top\""},
        {[](Content::ContentSources& s) {
             for (Content::ScenePrefab& prefab : s.resources.prefabs)
                 for (Content::SceneObject& object : prefab.objects)
                     if (object.name == "TutorialArrow")
                         object.name = "Arrow";
         },
         "prefab \"Reversi/TutorialArrowPrefab\" has no child \"TutorialArrow\""},
        {[](Content::ContentSources& s) {
             for (Content::ScenePrefab& prefab : s.resources.prefabs)
                 if (prefab.path == "Achievements/AchievementTypePopup")
                     EraseIf(prefab.objects, [](const auto& x) { return x.name == "Title"; });
         },
         "prefab \"Achievements/AchievementTypePopup\" has no child \"Title\""},
        {[](Content::ContentSources& s) {
             for (Content::ScenePrefab& prefab : s.resources.prefabs)
                 if (prefab.path == "Help/HelpCard")
                     EraseIf(prefab.objects, [](const auto& x) { return x.path == "HelpCard/GraphicHolder/Hexagon/Page"; });
         },
         "prefab \"Help/HelpCard\" has no child \"GraphicHolder/Hexagon/Page\""},
    };
    for (const auto& [change, message] : cases)
    {
        Content::ContentSources sources = GameSources();
        change(sources);
        const std::vector<std::string> problems = Content::LintContent(sources, &KnownMethod);
        ASSERT_EQ(problems.size(), 1u) << message;
        EXPECT_EQ(problems[0], message);
    }
}

TEST(ContentLinter, ABindingWhoseTargetIsGoneNamesIt)
{
    Content::ContentSources sources = GameSources();
    Content::SceneComponent* binding = nullptr;
    for (Content::ScenePrefab& prefab : sources.resources.prefabs)
        for (Content::SceneObject& object : prefab.objects)
            for (Content::SceneComponent& component : object.components)
                if (component.kind == Content::SceneComponentKind::Binding &&
                    component.targetMethod == "GoToReversiScene" && binding == nullptr)
                    binding = &component;
    ASSERT_NE(binding, nullptr) << "the start panel binds its Reversi button";
    const std::string where = sources.resources.fileName + ":" + std::to_string(binding->line) + ": binding target ";

    binding->targetMethod = "GoToNowhere";
    std::vector<std::string> problems = Content::LintContent(sources, &KnownMethod);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], where + "\"StartPanelBridge.GoToNowhere\" is no method of the game's code");

    binding->targetMethod = "GoToReversiScene";
    binding->targetObject = "Missing Manager";
    problems = Content::LintContent(sources, &KnownMethod);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], where + "object \"Missing Manager\" is not in the file");
}

// The sign-in panel's prefab binds its answers to the manager's prefab, a resource of another
// file: the target passes while that prefab's root carries the component.
TEST(ContentLinter, ABindingMayTargetAResourcePrefabsRoot)
{
    Content::ContentSources sources = GameSources();
    Content::SceneComponent* binding = nullptr;
    for (Content::ScenePrefab& prefab : sources.resources.prefabs)
        for (Content::SceneObject& object : prefab.objects)
            for (Content::SceneComponent& component : object.components)
                if (component.kind == Content::SceneComponentKind::Binding &&
                    component.targetObject == "Achievements/AchievementsManager" && binding == nullptr)
                    binding = &component;
    ASSERT_NE(binding, nullptr) << "the sign-in panel's answers go to the manager's prefab";
    EXPECT_TRUE(Content::LintContent(sources, &KnownMethod).empty());

    binding->targetComponent = "PopUpController";
    binding->targetMethod = "kill";
    const std::vector<std::string> problems = Content::LintContent(sources, &KnownMethod);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], sources.resources.fileName + ":" + std::to_string(binding->line) +
                               ": binding target object \"Achievements/AchievementsManager\" has no PopUpController component");
}
} // namespace ContentBuilderTests
