#include "Tools/ContentBuilder/WorldPopups.h"

#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace Content
{
namespace
{
// The GUI's world units for one pixel of the 750 x 1334 screen (the GUI root maps the screen's
// height to two units).
constexpr float kUnitsPerPixel = 2.0f / 1334.0f;
constexpr int kGuiLayer = 8;

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.5g", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// One prefab's text, its objects placed in pixels from their parent's top left corner.
class PopupText
{
public:
    PopupText(const std::string& prefab, const std::string& root) : m_Root(root)
    {
        Line("prefab " + Quoted("World/Popups/" + prefab));
    }

    // The root at the screen's pixel (x, y) from the top left.
    void Root(int x, int y, int width, int height, const char* background, bool interactive)
    {
        Object(m_Root, 0, 0);
        Line("position " + Number((static_cast<float>(x) - 375.0f) * kUnitsPerPixel) + " " +
             Number((667.0f - static_cast<float>(y)) * kUnitsPerPixel) + " 0");
        Line("script dfPanel");
        Size(width, height);
        if (background != nullptr)
            Line("set backgroundSprite " + Quoted(background));
        if (!interactive)
            Line("set isInteractive false");
        Line("script PopUpChild");
    }

    void Panel(const std::string& path, int x, int y, int width, int height, const char* background = nullptr,
               bool visible = true)
    {
        Object(path, x, y);
        Line("script dfPanel");
        Size(width, height);
        if (background != nullptr)
            Line("set backgroundSprite " + Quoted(background));
        Line("set isInteractive false");
        if (!visible)
            Line("set isVisible false");
    }

    void Label(const std::string& path, int x, int y, int width, int height, int fontSize, const std::string& text)
    {
        Object(path, x, y);
        Line("script dfLabel");
        Line("set text " + Quoted(text));
        Size(width, height);
        Line("set fontSize " + std::to_string(fontSize));
        Line("set wordWrap true");
        Line("set textAlignment 1");
        Line("set isInteractive false");
    }

    void Sprite(const std::string& path, int x, int y, int size, const char* sprite, bool visible = true)
    {
        Object(path, x, y);
        Line("script dfSprite");
        Line("set spriteName " + Quoted(sprite));
        Size(size, size);
        Line("set isInteractive false");
        if (!visible)
            Line("set isVisible false");
    }

    // A button with an icon in its middle; a click reports to the popup's PopUpChild in order.
    void Button(const std::string& path, int x, int y, const char* frame, const char* icon,
                std::initializer_list<const char*> reports)
    {
        Object(path, x, y);
        Line("script dfButton");
        Line("set text \"\"");
        Size(200, 100);
        Line(std::string("set backgroundSprite ") + Quoted(frame));
        Line(std::string("set pressedSprite ") + Quoted(std::string(frame) + "-pressed"));
        for (const char* report : reports)
            Line("binding Click " + Quoted(m_Root) + " PopUpChild " + report);
        Sprite(path + "/Icon", 68, 18, 64, icon);
    }

    // A tween of the root's opacity or position; when it ends it makes the root's reports.
    void Tween(const std::string& name, const char* kind, const std::string& from, const std::string& to, float seconds,
               float delay, bool autoRun, std::initializer_list<const char*> reports)
    {
        Line("object " + Quoted(m_Root + "/" + name));
        Line("layer " + std::to_string(kGuiLayer));
        Line(std::string("script ") + kind);
        Line("set tweenName " + Quoted(name));
        Line("set target " + Quoted(m_Root));
        Line("set length " + Number(seconds));
        if (delay > 0.0f)
            Line("set startDelay " + Number(delay));
        if (autoRun)
            Line("set autoRun true");
        Line("set startValue " + from);
        Line("set endValue " + to);
        for (const char* report : reports)
            Line("binding TweenCompleted " + Quoted(m_Root) + " PopUpChild " + report);
    }

    const std::string& Text() const { return m_Text; }
    const std::string& Name() const { return m_Root; }

private:
    void Line(const std::string& words) { m_Text += words + "\n"; }
    void Size(int width, int height) { Line("set size \"" + std::to_string(width) + " " + std::to_string(height) + "\""); }
    void Object(const std::string& path, int x, int y)
    {
        const std::string full = path == m_Root ? path : m_Root + "/" + path;
        Line("object " + Quoted(full));
        Line("layer " + std::to_string(kGuiLayer));
        if (path != m_Root)
            Line("position " + Number(static_cast<float>(x) * kUnitsPerPixel) + " " +
                 Number(-static_cast<float>(y) * kUnitsPerPixel) + " 0");
    }

    std::string m_Root;
    std::string m_Text;
};

// What closes a popup that only tells: the answer reported, then the popup's end (it goes).
constexpr std::initializer_list<const char*> kCloseReports = {"popUpDissmissedByUser", "popUpEnded"};

// The dimmed screen with a frame in its middle, a creature over the title and body, and the OK
// button: the alerts, the award and the restart award.
PopupText Notice(const std::string& prefab, const std::string& root, const char* titleName, const char* bodyName,
                 const std::string& title, const std::string& body)
{
    PopupText popup(prefab, root);
    popup.Root(0, 0, 750, 1334, "fade", true);
    popup.Panel("Frame", 65, 317, 620, 700, "panel-frame");
    popup.Label(titleName, 105, 560, 540, 70, 46, title);
    popup.Label(bodyName, 105, 640, 540, 200, 32, body);
    popup.Button("OK", 275, 870, "button-frame", "icon-tick", kCloseReports);
    return popup;
}

std::string AlertText(bool matchThree)
{
    PopupText popup = Notice(matchThree ? "AlertMatchThree" : "Alert", matchThree ? "AlertPopUpMatchThree" : "AlertPopUp",
                             "Title_Text", "Body_Text", "Oh no!", "");
    if (!matchThree)
    {
        popup.Sprite("Quib", 311, 370, 128, "tutorial-quib");
        return popup.Text();
    }
    // Three Quibs in a row, or the square that grows by one more colour.
    popup.Panel("PanelHolder3inarow", 65, 350, 620, 160);
    for (int i = 0; i < 3; ++i)
        popup.Sprite("PanelHolder3inarow/Quib" + std::to_string(i), 130 + 130 * i, 16, 128, "tutorial-quib");
    popup.Panel("PanelHolderupgrade", 65, 350, 620, 160, nullptr, false);
    popup.Sprite("PanelHolderupgrade/Quib", 180, 16, 128, "tutorial-quib");
    popup.Sprite("PanelHolderupgrade/Arrow", 330, 48, 64, "target-arrow");
    popup.Sprite("PanelHolderupgrade/Potion", 410, 0, 160, "popupPotionGift-bottle2");
    return popup.Text();
}

// The award: the gift's Quibs with a bottle or the analysis's Quib with a matched drop, and the
// texts of each. As written it shows the balloon's gift, which a popped balloon opens unchanged.
std::string AwardText()
{
    PopupText popup("Award", "AwardPopUp");
    popup.Root(0, 0, 750, 1334, "fade", true);
    popup.Panel("Frame", 65, 317, 620, 700, "panel-frame");
    popup.Panel("quibsGift", 65, 350, 620, 170);
    popup.Sprite("quibsGift/Quib", 170, 20, 128, "tutorial-quib");
    popup.Sprite("quibsGift/Bottle", 320, 0, 160, "popupPotionGift-bottle2");
    popup.Panel("quibsAnalysed", 65, 350, 620, 170, nullptr, false);
    popup.Sprite("quibsAnalysed/Quib", 150, 20, 128, "tutorial-quib");
    popup.Sprite("quibsAnalysed/Drop", 300, 50, 64, "droplet-good");
    popup.Sprite("quibsAnalysed/Bottle", 380, 0, 160, "popupPotionGift-bottle2");
    popup.Panel("TextGift", 105, 540, 540, 300);
    popup.Label("TextGift/Label_Title", 0, 0, 540, 70, 46, "A Balloon Gift!");
    popup.Label("TextGift/Label_Body", 0, 90, 540, 200, 32, "The balloon was carrying a potion from the Quibs.");
    popup.Panel("TextAnalysed", 105, 540, 540, 300, nullptr, false);
    popup.Label("TextAnalysed/Label_Title", 0, 0, 540, 70, 46, "");
    popup.Label("TextAnalysed/Label_Body", 0, 90, 540, 200, 32, "");
    popup.Button("OK", 275, 870, "button-frame", "icon-tick", kCloseReports);
    return popup.Text();
}

// The tutorials stand below the HUD and leave the world free to tap: the first shows its words
// with a Quib and an arrow down to the square, the out-of-potions one an empty bottle and an
// arrow to the potions; both slide out to the left and then end.
std::string TutorialText(bool marked)
{
    PopupText popup(marked ? "TutorialMarked" : "TutorialNotice", marked ? "TutorialPopUp" : "TutorialNotice");
    popup.Root(0, 120, 750, 330, nullptr, false);
    popup.Panel("BackPannel", 20, 0, 710, 310, "panel-frame");
    popup.Panel("BackPannel/texta", 30, 24, 480, 260);
    popup.Label("BackPannel/texta/Title", 0, 0, 480, 60, 38, "");
    popup.Label("BackPannel/texta/Text", 0, 66, 480, 190, 32, "");
    if (marked)
    {
        popup.Panel("BackPannel/textb", 30, 24, 480, 260, nullptr, false);
        popup.Label("BackPannel/textb/Title", 0, 0, 480, 60, 38, "");
        popup.Label("BackPannel/textb/Text", 0, 66, 480, 190, 32, "");
        popup.Sprite("BackPannel/arrowBottel", 240, 250, 64, "arrow-down");
        popup.Sprite("BackPannel/arrowPlus", 500, 14, 64, "target-arrow", false);
        popup.Panel("quibsa panel", 560, 40, 160, 160);
        popup.Sprite("quibsa panel/Quib", 16, 16, 128, "tutorial-quib");
        popup.Panel("quibsb panel", 560, 40, 160, 160, nullptr, false);
        popup.Sprite("quibsb panel/Bottle", 24, 16, 128, "popupPotionEmpty-bottle2");
    }
    else
    {
        popup.Panel("quibsa panel", 560, 40, 160, 160);
        popup.Sprite("quibsa panel/Quib", 16, 16, 128, "tutorial-quib");
    }
    popup.Button("Close", 510, 190, "button-grey", "icon-close", kCloseReports);
    popup.Tween("SlideOut", "dfTweenVector3", "\"-375 547 0\"", "\"-1125 547 0\"", 0.35f, 0.0f, false, {"popUpEnded"});
    return popup.Text();
}

// A question of the world's reset: yes and no each answer, then the popup goes.
std::string QuestionText(const std::string& prefab, const std::string& root, const std::string& title,
                         const std::string& body)
{
    PopupText popup(prefab, root);
    popup.Root(0, 0, 750, 1334, "fade", true);
    popup.Panel("Frame", 65, 317, 620, 700, "panel-frame");
    popup.Sprite("Quib", 311, 360, 128, "tutorial-quib");
    popup.Label("Label_Title", 105, 520, 540, 70, 46, title);
    popup.Label("Label_Body", 105, 600, 540, 250, 32, body);
    popup.Button("YES", 120, 870, "button-frame", "icon-tick", {"popUpDissmissedByUserYES", "KillitWithFire"});
    popup.Button("NO", 430, 870, "button-grey", "icon-close", {"popUpDissmissedByUserNO", "KillitWithFire"});
    return popup.Text();
}

// The blackout darkens the screen, reports its trigger (the world starts again behind it), then
// clears and ends, which frees the world's touches.
std::string BlackOutText()
{
    PopupText popup("BlackOut", "BlackOut");
    popup.Root(0, 0, 750, 1334, "fade", true);
    popup.Tween("FadeIn", "dfTweenFloat", "0", "1", 0.8f, 0.0f, true, {"popUpCustomTrigger"});
    popup.Tween("FadeOut", "dfTweenFloat", "1", "0", 0.8f, 1.2f, true, kCloseReports);
    return popup.Text();
}
} // namespace

std::string WorldPopupResourceText()
{
    std::string text = "# Written by the content builder (WorldPopups.cpp).\n";
    text += AlertText(false);
    text += AlertText(true);
    text += AwardText();
    text += TutorialText(true);
    text += TutorialText(false);
    text += QuestionText("Reset", "ResetPopUp", "World Complete!",
                         "Every square shines again. Start a new world to keep helping the scientists.");
    text += QuestionText("ResetSure", "ResetPopUpSure", "Start Again?",
                         "Your world will go back to the beginning.\\n\\nYour slides and achievements stay. Are you sure?");
    text += BlackOutText();
    text += Notice("RestartAward", "RestartAward", "Label_Title", "Label_Body", "A New World!",
                   "The Quibs thank you for reviving their world. Here it is again, ready to bloom.")
                .Text();
    return text;
}

bool AddWorldPopups(ContentSources& sources, std::string& error)
{
    if (!sources.game)
        return true;
    bool hasWorld = false;
    for (const std::string& name : sources.sceneNames)
        hasWorld = hasWorld || name == "World";
    if (!hasWorld)
        return true;
    SceneText resources;
    if (!ReadSceneText(WorldPopupResourceText(), kWorldPopupSource, resources, error))
        return false;
    for (ScenePrefab& prefab : resources.prefabs)
    {
        prefab.source = kWorldPopupSource;
        sources.resources.prefabs.push_back(std::move(prefab));
    }
    return true;
}
} // namespace Content
