#include "Game/World/popupWordsManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>

namespace Game
{
// clang-format off
LINTRA_CLASS(popupWordsManager, "Assembly-CSharp.dll", "", "popupWordsManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
struct WordEntry
{
    const char* word;
    const char* token; // the localisation table's entry, none for the match words
};
constexpr WordEntry kWords[popupWordsManager::kWordCount] = {
    {"LAND IMPROVED", "WORLDsixtyone"}, {"NICE MATCH!", nullptr},    {"DOUBLE MATCH", nullptr},
    {"SUPER MATCH", nullptr},           {"POTION EARNED", "WORLDsixty"}, {"FULLY UPGRADED", "WORLDsixtythree"},
    {"POTION FULL", "WORLDsixtyfour"},
};
constexpr float kDisplaySeconds = 2.0f;
constexpr float kFadeStep = 0.1f;
constexpr float kGone = 0.05f;
constexpr float kWobbleSpeed = 10.0f;
constexpr float kWobbleDamping = 0.9f;
} // namespace

void popupWordsManager::ctor()
{
    MonoBehaviour::ctor();
    scale = 1.0f;
    words = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kWordCount);
    for (int32_t i = 0; i < kWordCount; ++i)
        words->At(i) = GameText(kWords[i].word);
}

void popupWordsManager::Start()
{
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    if (table == nullptr)
        return;
    for (int32_t i = 0; i < kWordCount; ++i)
        if (kWords[i].token != nullptr)
            words->At(i) = table->GetEntryViaToken(GameText(kWords[i].token), game->LOCALISATION_LANGUAGE);
}

void popupWordsManager::newWordPopUpbyID(int32_t n, bool overide)
{
    if (n < 0 || n >= kWordCount)
        return;
    newWordPopUp(words->At(n), overide);
}

void popupWordsManager::newWordPopUp(lintra::String* s, bool overide)
{
    if (wordsPopup != nullptr && !KestoEngine::Object::op_Implicit(wordsPopup))
        wordsPopup = nullptr;
    if (wordsPopup != nullptr && overide)
    {
        KestoEngine::Object::DestroyImmediate(wordsPopup);
        wordsPopup = nullptr;
    }
    if (wordsPopup != nullptr)
        return;
    if (wordsPopupPrefab == nullptr)
    {
        GameError("[World] The floating word's prefab (wordsPopupPrefab) is missing: \"" + GameUtf8(s) + "\" is not shown");
        return;
    }
    const std::string name = "wordPopup_" + GameUtf8(s);
    wordsPopup = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(wordsPopupPrefab));
    wordsPopup->set_name(GameText(name));
    dflableGO = KestoEngine::GameObject::Find(GameText(name + "/dfLabel"));
    dfl = dflableGO != nullptr ? dflableGO->GetComponent<dfLabel>() : nullptr;
    if (dfl != nullptr)
    {
        dfl->set_Text(s);
        dfl->set_Opacity(0.0f);
    }
    setRoot(wordsPopup);
    GameLog("[World] word " + GameUtf8(s));
    timer = kDisplaySeconds;
    scale = 1.0f;
    Rot = 0.0f;
    alphaCont = 0.0f;
    runningWord = true;
}

void popupWordsManager::Update()
{
    if (!runningWord)
        return;
    if (timer > 0.0f)
        alphaCont = std::min(alphaCont + kFadeStep, 1.0f);
    timer -= KestoEngine::Time::get_deltaTime();
    animatetext();
    if (timer < 0.0f)
        fadeAway();
}

void popupWordsManager::animatetext()
{
    if (dflableGO == nullptr || !KestoEngine::Object::op_Implicit(dflableGO))
        return;
    Rot += kWobbleSpeed * KestoEngine::Time::get_deltaTime();
    dflableGO->get_transform()->set_localScale(KestoEngine::Vector3(1.0f, 1.0f + std::sin(Rot) * scale, 1.0f));
    scale *= kWobbleDamping;
    if (dfl != nullptr)
        dfl->set_Opacity(alphaCont);
}

void popupWordsManager::fadeAway()
{
    alphaCont -= kFadeStep;
    if (alphaCont >= kGone)
        return;
    runningWord = false;
    if (wordsPopup != nullptr && KestoEngine::Object::op_Implicit(wordsPopup))
        KestoEngine::Object::Destroy(wordsPopup);
    wordsPopup = nullptr;
    dflableGO = nullptr;
    dfl = nullptr;
}

KestoEngine::Vector2 popupWordsManager::setRoot(KestoEngine::GameObject* go)
{
    WorldManager* world = GetComponent<WorldManager>();
    return world != nullptr ? world->setRoot(go) : KestoEngine::Vector2(0.0f, 0.0f);
}
} // namespace Game
