#include "Tools/ContentBuilder/GameNames.h"

#include "Tools/ContentBuilder/ContentSources.h"

namespace Content
{
namespace
{
// prefix + n for n in [first, last].
std::vector<std::string> Numbered(const std::string& prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n)
        names.push_back(prefix + std::to_string(n));
    return names;
}
} // namespace

std::vector<std::string> RequiredSceneNames()
{
    // The scene changes of the game state and the Reversi scene's name in its configuration.
    return {"Start", "LoadScene", "Intro", "World", "DailyLogin", "Analysis", "Reversi-NewUI", "Help", "CutScenes"};
}

std::vector<std::string> ForbiddenSceneNames()
{
    return {"Reversi"};
}

std::vector<SceneObjectNames> RequiredSceneObjects()
{
    return {
        {"Start",
         {"GameManager", "NotificationsManager", "PushHandler", "ChartboostHandler", "CelManager", "UI Root",
          "Start Manager"}},
        // The story's controller and popup catalogue, the root its pages go under; the help's pager
        // and the root its cards go under.
        {"Intro", {"IntroManager", "StoryPopUpManager", "UI Root", "UI Root/Story", "AudioController"}},
        {"Help", {"HelpManager", "UI Root"}},
        // The daily login overlay's holder and its controller, which the popup manager finds.
        {"DailyLogin", {"DailyLoginHolder", "DailyLoginHolder/Daily Login Manager"}},
        // The world's controller and the objects it finds by name (its tiles come from the
        // builder, WorldTiles.cpp).
        {"World", {"World Manager", "PopUpManager", "AudioController", "UI Root", "UI Root/HUD", "Main Camera"}},
        {"Reversi-NewUI",
         {"GameplayController", "AIController", "LevelController", "ResourceController", "AnimationController",
          "GUIController", "AudioController", "AchievementController", "DirectionalLight", "PopupController", "UI Root",
          "UI Root/Pause Popup", "UI Root/Panel_GreenQuibParent", "Gem_Target_Middle", "Gem_Target_Top", "EnemyTurnSprite", "EnemyQuibTargetTop",
          "EnemyQuibTargetBot", "SurroundBG", "BoardBG", "EnvironmentTop", "EnvironmentLeft", "EnvironmentRight",
          "EnvironmentBottom"}},
    };
}

std::vector<std::string> RequiredTextResources()
{
    std::vector<std::string> names = Numbered(kLevelPathPrefix, -1, 176);
    names.push_back(kLocalisationTablePath);
    names.push_back("Daily Rewards/daily_rewards");
    return names;
}

std::vector<std::string> RequiredMaterials()
{
    std::vector<std::string> names = Numbered("ReversiSadQuibs/giantQuibMat", 0, 6);
    for (const char* side : {"Top/t-", "Left/l-", "Right/r-", "Bottom/b-"})
        for (const std::string& name : Numbered(std::string("ReversiEnvironment/") + side, 1, 7))
            names.push_back(name);
    return names;
}

std::vector<std::string> RequiredPrefabs()
{
    std::vector<std::string> names = Numbered("Quib Spritesheets/Tile17State", 0, 6);
    names.push_back("Reversi/TutorialArrowPrefab");
    names.push_back("World/TutorialMarker");
    names.push_back("World/HotAirBalloonPath");
    names.push_back("DailyLogin/UI Root");
    for (const std::string& name : Numbered("DailyLogin/Balloon0", 1, 8))
        names.push_back(name);
    for (const char* name : {"Alert", "AlertMatchThree", "Award", "TutorialMarked", "TutorialNotice", "Reset", "ResetSure",
                             "BlackOut", "RestartAward"})
        names.push_back(std::string("World/Popups/") + name);
    for (const char* name : {"Achievements/AchievementTypePopup", "Achievements/AchievementTypePopupForAnal",
                             "Achievements/AchievementsManager", "Achievements/Achievements Popup",
                             "Social/FBManager", "Social/AskUserToShareApp", "Social/FaceBookBirdAward", "Help/HelpCard",
                             "Start/Splash", "Start/StartPanel", "Start/RatePopup"})
        names.push_back(name);
    return names;
}

std::vector<PrefabChild> RequiredPrefabChildren()
{
    // The achievement popups' children their controller finds by the popup's name, the sign-in
    // panel's label, and the social popups' labels and button the social glue sets.
    std::vector<PrefabChild> children = {{"Reversi/TutorialArrowPrefab", "TutorialArrow"},
                                         {"Achievements/Achievements Popup", "popup bg"},
                                         {"Achievements/Achievements Popup", "AchievementTypeTextUSEDONE"},
                                         {"Start/Splash", "loader"},
                                         {"Start/StartPanel", "Num Slides Analysed Label"},
                                         {"Start/StartPanel", "Label_SlidesAnalysedTitle"},
                                         {"Start/StartPanel", "Label_GameBlurb"},
                                         {"Start/StartPanel", "Play Game Button"},
                                         {"Start/StartPanel", "Start_FaceBookButtonHolder"},
                                         {"Start/StartPanel", "Achievements Button"},
                                         {"Start/RatePopup", "RatePopupText"},
                                         {"Start/RatePopup", "rateLaterButton"}};
    for (const char* popup : {"Achievements/AchievementTypePopup", "Achievements/AchievementTypePopupForAnal"})
        for (const char* child : {"Title", "Icon", "Share"})
            children.push_back({popup, child});
    for (const char* child : {"Label_Title", "Label_Body", "Buttons", "YES"})
        children.push_back({"Social/AskUserToShareApp", child});
    for (const char* child : {"FBB_Title", "FBB_Text"})
        children.push_back({"Social/FaceBookBirdAward", child});
    // The world popups' parts the world's popup catalogue sets by the popup's name.
    for (const char* prefab : {"World/Popups/Alert", "World/Popups/AlertMatchThree"})
        for (const char* child : {"Title_Text", "Body_Text"})
            children.push_back({prefab, child});
    for (const char* child : {"PanelHolder3inarow", "PanelHolderupgrade"})
        children.push_back({"World/Popups/AlertMatchThree", child});
    for (const char* child : {"quibsGift", "quibsAnalysed", "TextGift/Label_Title", "TextGift/Label_Body",
                              "TextAnalysed/Label_Title", "TextAnalysed/Label_Body"})
        children.push_back({"World/Popups/Award", child});
    for (const char* child : {"BackPannel/texta/Title", "BackPannel/texta/Text", "BackPannel/textb/Title",
                              "BackPannel/textb/Text", "BackPannel/arrowBottel", "BackPannel/arrowPlus", "quibsa panel",
                              "quibsb panel", "SlideOut"})
        children.push_back({"World/Popups/TutorialMarked", child});
    for (const char* child : {"BackPannel/texta/Title", "BackPannel/texta/Text"})
        children.push_back({"World/Popups/TutorialNotice", child});
    for (const char* prefab : {"World/Popups/Reset", "World/Popups/ResetSure"})
        for (const char* child : {"Label_Title", "Label_Body"})
            children.push_back({prefab, child});
    // The daily login overlay's controls its controller finds by path, and the world's balloons.
    for (const char* child : {"Screen", "Screen/Text", "Screen/Title", "Reward Popup", "Reward Popup/Text",
                              "Reward Popup/Title"})
        children.push_back({"DailyLogin/UI Root", child});
    for (const std::string& child : Numbered("HotAirBalloon0", 1, 8))
        children.push_back({"World/HotAirBalloonPath", child});
    // The help card's parts its pager fills by path.
    for (const char* child : {"GraphicHolder/Hexagon/Page", "GraphicHolder/Hexagon/Text", "GraphicHolder/Main",
                              "TextHolder/Text", "TextHolder/Title"})
        children.push_back({"Help/HelpCard", child});
    return children;
}

std::vector<std::string> RequiredTags()
{
    return {"ManagerTag"};
}

std::vector<std::string> RequiredSprites()
{
    // The HUD's mode icons, potion buttons and tutorial creatures, the Reversi popups' pictures,
    // the achievement popup's icons and the start screen's achievements button, the help cards
    // ("helpimage-0" + card number, so 01 to 09, then 010 and 011) and the intro's microscope.
    std::vector<std::string> names = {"HUD-icon-full", "HUD-icon-bigflip", "HUD-icon-diamond", "HUD-icon-flag",
                                      "HUD-icon-target", "tutorial-quib", "tutorial-rockquib", "slides_android",
                                      "bonuses_android", "gamemode_android", "world_android", "feats_android",
                                      "start-btn-achievements", "potion-popup-freeze", "potion-popup-reflip",
                                      "potion-popup-blast", "popupPotionGift-bottle2", "popupPotionEmpty-bottle2",
                                      "bg-intro-microscope", "clock", "start-loader"};
    for (const char* slot : {"special1_", "special2_", "special3_"})
        for (const char* state : {"unselected", "selected", "empty"})
            names.push_back(std::string(slot) + state);
    for (const std::string& name : Numbered("helpimage-0", 1, 11))
        names.push_back(name);
    for (const std::string& name : Numbered("story-chapter-", 1, 9))
        names.push_back(name);
    return names;
}

std::vector<std::string> RequiredTokens()
{
    // Looked up by the localisation table's start, the inactivity reminder, the Reversi
    // gameplay controller's combo words, the achievement popups and the sign-in panel, the social
    // glue's posts, invitation, reward and connect buttons, the start panel's labels.
    std::vector<std::string> names = {"TOKENthank",         "NOTEtwo",           "REVERSItwentyseven",
                                      "REVERSItwentyeight", "REVERSItwentynine", "REVERSIthirty",
                                      "REVERSIthirtyone",   "REVERSIthirtytwo",  "REVERSIthirtythree",
                                      "REVERSIthirtyfour",  "REVERSIthirtyfive", "REVERSIthirtysix",
                                      "REVERSIthirtyseven", "ACHIEVEMENTthirtynine", "ACHIEVEMENTfortytwo",
                                      "ACHIEVEMENTforty", "ANALYSISthirtyone", "STARTone", "STARTtwo", "RATEone", "RATEtwo"};
    for (const std::string& name : Numbered("ACHIEVEMENT", 1, 38))
        names.push_back(name);
    // The world popups' texts in the player's language.
    for (const char* name : {"WORLDfifteen", "WORLDsixteen", "WORLDseventeen", "WORLDtwentythree", "WORLDtwentyfour",
                             "WORLDtwentyfive", "WORLDtwentysix", "WORLDtwentyseven", "WORLDtwentyeight",
                             "WORLDtwentynine", "WORLDthirty", "WORLDthirtyone", "WORLDthirtytwo", "WORLDthirtythree",
                             "WORLDthirtyfour", "WORLDthirtyfive", "WORLDfiftyeight", "WORLDfiftynine"})
        names.push_back(name);
    // The daily login overlay's message pieces and titles.
    for (const char* name : {"WORLDone", "WORLDtwo", "WORLDfour", "WORLDfive", "WORLDsix", "WORLDseven", "WORLDsevenB",
                             "WORLDfiftyseven", "WORLDthirtyeight"})
        names.push_back(name);
    for (const char* name : {"FACEBOOKone", "FACEBOOKtwo", "FACEBOOKfive", "FACEBOOKsix", "FACEBOOKfourteen",
                             "FACEBOOKfifteen", "FACEBOOKsixteen", "FACEBOOKten", "FACEBOOKeleven", "FACEBOOKtwelve",
                             "REVERSIfifty", "OPTIONSten", "OPTIONSthirteen", "INFOthirtyfive", "INFOthirtysix"})
        names.push_back(name);
    // The story's pages and the help's cards.
    for (const char* name :
         {"STORYone", "STORYtwo", "STORYthree", "STORYfour", "STORYfive", "STORYsix", "STORYseven", "STORYeight",
          "STORYnine", "STORYten", "STORYeleven", "STORYtwelve", "STORYthirteen", "STORYfourteen", "STORYfifteen",
          "STORYsixteen", "STORYseventeen", "STORYeighteen", "STORYnineteen", "STORYtwenty", "STORYtwentyone",
          "STORYtwentytwo", "STORYtwentythree", "STORYtwentyfour", "STORYtwentyfive", "HELPone", "HELPtwo", "HELPthree",
          "HELPfour", "HELPfive", "HELPsix", "HELPseven", "HELPeight", "HELPnine", "HELPten", "HELPeleven",
          "HELPtwelve", "HELPthirteen", "HELPfourteen", "HELPfifteen", "HELPsixteen", "HELPseventeen", "HELPeighteen",
          "HELPnineteen", "HELPtwenty", "HELPtwentyone", "HELPtwentytwo", "HELPtwentythree"})
        names.push_back(name);
    // The analysis scene's fixed words, its tutorial's pages and its info page.
    for (const char* name :
         {"ANALYSIStwentynine", "ANALYSIStwentyeight", "ANALYSISthirtyone", "ANALYSISthirtytwo", "ANALYSISthirtyfive",
          "ANALYSISthirtysix", "ANALYSISeighteen", "ANALYSISfourteen", "ANALYSISseventeen", "ANALYSISsixteen",
          "ANALYSISeight", "ANALYSISsix", "ANALYSISseven", "ANALYSIStwentyfive", "ANALYSIStwentysix",
          "ANALYSIStwentyseven", "ANALYSISnineteen", "ANALYSIStwenty", "ANALYSIStwentyone", "ANALYSISthirtythree",
          "ANALYSISthirtyfour", "ANALYSISTUTtwentynine", "ANALYSISokay", "ANALYSISworld", "ANALYSIStaptocontinue",
          "ANALYSIStryagain", "ANALYSISTUTone", "ANALYSISTUTtwo", "ANALYSISTUTthree", "ANALYSISTUTfour", "ANALYSISTUTloading",
          "ANALYSISTUTnext", "INFOtwentyfour", "INFOtwentyfive", "INFOtwentysix", "INFOtwentyseven",
          "INFOtwentyeight", "INFOtwentynine", "INFOthirtyseven", "ANALYSISplayreversi"})
        names.push_back(name);
    return names;
}
} // namespace Content
