#include "Game/Shell/HelpManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdlib>

namespace Game
{
// clang-format off
LINTRA_CLASS(HelpManager, "Assembly-CSharp.dll", "", "HelpManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kRootName = "UI Root";
constexpr const char* kPageToken = "HELPtwentythree";

struct CardText
{
    const char* titleToken;
    const char* title;
    const char* bodyToken;
    const char* body;
};

constexpr CardText kCards[HelpManager::kCardCount] = {
    {"HELPtwelve", "Goal", "HELPone",
     "Revive the Quibs' world by raising every square through seven colours, 175 levels in all. Tap a square to "
     "analyse a slide and then play its level; a win raises that square by one colour."},
    {"HELPthirteen", "Life Potion", "HELPtwo",
     "A life potion lets you tap a square to try to improve it. Life potions are topped up every day. When you run "
     "out, tap the bottle to earn one by analysing well, or wait 2 minutes for a new one."},
    {"HELPfourteen", "Special Potions", "HELPthree",
     "Special potions are earned by analysing well. Earned potions and drops appear in the lower left corner: tap "
     "them to claim them."},
    {"HELPfifteen", "Analysing", "HELPfour",
     "Your analysis gives the scientists of VAEL useful data for their research. Tap Learn More to see how."},
    {"HELPsixteen", "Earning Special\nPotions", "HELPfive",
     "Each analysis is compared with the most popular answers of all players. Matching answers earn special potion "
     "juice or, when you need one, a life potion."},
    {"HELPseventeen", "How To Play", "HELPsix",
     "Place a Quib so that a row of grey Quibs is closed in at both ends by Quibs of your colour."},
    {"HELPeighteen", "How To Play", "HELPseven", "Rows may run across, up and down, or diagonally."},
    {"HELPnineteen", "Grey Quib\u2019s Turn", "HELPeight",
     "You take turns with the rock Quibs, so the score goes up and down during play."},
    {"HELPtwenty", "Splash Potion", "HELPnine", "Splash a Quib to reverse every Quib around it."},
    {"HELPtwentyone", "Freeze Potion", "HELPten", "Freeze a Quib so the grey side can never take it again."},
    {"HELPtwentytwo", "Reverse Potion", "HELPeleven", "Win back any Quib that has already turned grey."},
};

// The table writes a line break as the two characters "\n" (its texts are one line each).
lintra::String* WithLineBreaks(lintra::String* text)
{
    std::string utf8 = GameUtf8(text);
    for (size_t at = utf8.find("\\n"); at != std::string::npos; at = utf8.find("\\n", at + 1))
        utf8.replace(at, 2, "\n");
    return GameText(utf8);
}

lintra::ArrayOf<lintra::String*>* NewTexts(int32_t count)
{
    return lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), count);
}

template <class Control>
Control* ChildControl(const std::string& path)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(path));
    return object != nullptr ? object->template GetComponent<Control>() : nullptr;
}
} // namespace

void HelpManager::ctor()
{
    MonoBehaviour::ctor();
    numberofscreens = kCardCount;
    panels = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), kCapacity);
    dfps = lintra::NewArrayOf<dfPanel*>(lintra::ClassOf<dfPanel*>(), kCapacity);
    pageString = GameText("PAGE");
    MainText = NewTexts(kCardCount);
    MainTiles = NewTexts(kCardCount);
    for (int32_t i = 0; i < kCardCount; ++i)
    {
        MainText->At(i) = GameText(kCards[i].body);
        MainTiles->At(i) = GameText(kCards[i].title);
    }
}

void HelpManager::Start()
{
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    if (table != nullptr)
    {
        auto entry = [&](const char* token) {
            return WithLineBreaks(table->GetEntryViaToken(GameText(token), game->LOCALISATION_LANGUAGE));
        };
        pageString = entry(kPageToken);
        for (int32_t i = 0; i < kCardCount && i < MainText->Length() && i < MainTiles->Length(); ++i)
        {
            MainText->At(i) = entry(kCards[i].bodyToken);
            MainTiles->At(i) = entry(kCards[i].titleToken);
        }
    }
    setup();
}

void HelpManager::setup()
{
    if (backButton != nullptr)
        backButton->set_Opacity(kDimmed);
    for (int32_t i = 0; i < numberofscreens; ++i)
        createTile(i);
}

bool HelpManager::CardAlive(int32_t n)
{
    return KestoEngine::Object::op_Implicit(panels->At(n));
}

void HelpManager::SetTargets(float leftWidths, float rightWidths)
{
    const float w = sizeOfScreen.x, h = sizeOfScreen.y;
    centeroftheScreen = KestoEngine::Vector2(-0.5f * w, 0.5f * h);
    offscreenposLeft = KestoEngine::Vector2(leftWidths * w, 0.5f * h);
    offscreenposRight = KestoEngine::Vector2(rightWidths * w, 0.5f * h);
}

KestoEngine::Vector2 HelpManager::CardTarget(int32_t n)
{
    if (n == activeTileNumber)
        return centeroftheScreen;
    return n < activeTileNumber ? offscreenposLeft : offscreenposRight;
}

void HelpManager::createTile(int32_t n)
{
    if (n < 0 || n >= numberofscreens || n >= panels->Length())
        return;
    KestoEngine::GameObject* prefab =
        panelsPrefabs != nullptr && panelsPrefabs->Length() > 0 ? panelsPrefabs->At(0) : nullptr;
    if (prefab == nullptr)
    {
        GameError("[HelpManager] No card prefab to make card " + std::to_string(n) + " from");
        return;
    }
    auto* card = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    panels->At(n) = card;
    dfps->At(n) = nullptr;
    card->set_name(GameText("panel_" + std::to_string(n)));
    if (KestoEngine::GameObject::Find(GameText(kRootName)) == nullptr)
    {
        GameError("[HelpManager] No \"UI Root\" to put card " + std::to_string(n) + " under");
        return;
    }
    sizeOfScreen = setRoot(card);
    SetTargets(-kEntryWidths, kEntryWidths);
    dfPanel* panel = card->GetComponent<dfPanel>();
    if (panel == nullptr)
    {
        GameError("[HelpManager] The card prefab has no panel: card " + std::to_string(n) + " stays unmade");
        return;
    }
    dfps->At(n) = panel;
    panel->set_Width(sizeOfScreen.x);
    const KestoEngine::Vector2 place = CardTarget(n);
    panel->set_Position(KestoEngine::Vector3(place.x, place.y, panel->get_Position().z));
    setTitle(n);
    SetTargets(kLeftRestWidths, kRightRestWidths);
}

void HelpManager::setTitle(int32_t n)
{
    const std::string path = GameUtf8(panels->At(n)->get_name());
    if (dfLabel* badge = ChildControl<dfLabel>(path + "/GraphicHolder/Hexagon/Page"))
        badge->set_Text(pageString);
    if (dfLabel* count = ChildControl<dfLabel>(path + "/GraphicHolder/Hexagon/Text"))
        count->set_Text(GameText(std::to_string(n + 1) + "/" + std::to_string(numberofscreens)));
    if (dfLabel* body = ChildControl<dfLabel>(path + "/TextHolder/Text"))
        body->set_Text(n < MainText->Length() ? MainText->At(n) : GameText(""));
    if (dfLabel* title = ChildControl<dfLabel>(path + "/TextHolder/Title"))
        title->set_Text(n < MainTiles->Length() ? MainTiles->At(n) : GameText(""));
    if (dfSprite* picture = ChildControl<dfSprite>(path + "/GraphicHolder/Main"))
    {
        lintra::String* name = GameText("helpimage-0" + std::to_string(n + 1));
        picture->set_SpriteName(name);
        dfAtlas* atlas = picture->ResolveAtlas();
        if (dfAtlasItem* item = atlas != nullptr ? atlas->get_Item(name) : nullptr)
            picture->set_Size(item->sizeInPixels);
    }
}

KestoEngine::Vector2 HelpManager::setRoot(KestoEngine::GameObject* go)
{
    if (!KestoEngine::Object::op_Implicit(go))
        return KestoEngine::Vector2(0.0f, 0.0f);
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText(kRootName));
    if (root == nullptr)
        return KestoEngine::Vector2(0.0f, 0.0f);
    go->get_transform()->set_parent(root->get_transform());
    dfGUIManager* manager = root->GetComponent<dfGUIManager>();
    return manager != nullptr ? manager->GetScreenSize() : KestoEngine::Vector2(0.0f, 0.0f);
}

void HelpManager::goForward()
{
    activeTileNumber += 1;
    if (backButton != nullptr)
        backButton->set_Opacity(1.0f);
    if (forwardButton != nullptr)
        forwardButton->set_Opacity(1.0f);
    if (activeTileNumber >= numberofscreens - 1)
    {
        activeTileNumber = numberofscreens - 1;
        if (forwardButton != nullptr)
            forwardButton->set_Opacity(kDimmed);
    }
}

void HelpManager::goBack()
{
    activeTileNumber -= 1;
    if (backButton != nullptr)
        backButton->set_Opacity(1.0f);
    if (forwardButton != nullptr)
        forwardButton->set_Opacity(1.0f);
    if (activeTileNumber <= 0)
    {
        activeTileNumber = 0;
        if (backButton != nullptr)
            backButton->set_Opacity(kDimmed);
    }
}

void HelpManager::goBacktoWorld()
{
    if (GameManager::instance != nullptr)
        GameManager::instance->GoToWorldScene();
}

void HelpManager::Update()
{
    for (int32_t i = 0; i < numberofscreens && i < panels->Length(); ++i)
    {
        const bool alive = CardAlive(i);
        if (alive && KestoEngine::Object::op_Implicit(dfps->At(i)))
        {
            dfPanel* panel = dfps->At(i);
            const KestoEngine::Vector3 from = panel->get_Position();
            const KestoEngine::Vector2 to = CardTarget(i);
            panel->set_Position(KestoEngine::Vector3(from.x + (to.x - from.x) * kEasing,
                                                     from.y + (to.y - from.y) * kEasing, from.z));
        }
        const int32_t distance = std::abs(activeTileNumber - i);
        if (distance >= 3 && alive)
            KestoEngine::Object::Destroy(panels->At(i));
        else if (distance <= 1 && !alive)
            createTile(i);
    }
}
} // namespace Game
