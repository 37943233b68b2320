#include "Game/World/RankManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/World/ShakeTuning.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/WorldAudio.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cmath>

namespace Game
{
// clang-format off
LINTRA_CLASS(RankManager, "Assembly-CSharp.dll", "", "RankManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
struct RankTitle
{
    const char* title;
    const char* token;
};
constexpr RankTitle kTitles[RankManager::kRanks] = {
    {"Beginner", "WORLDfortyfour"},     {"Junior Helper", "WORLDfortyfive"}, {"Supporter", "WORLDfortysix"},
    {"Contributor", "WORLDfortyseven"}, {"Specialist", "WORLDfortyeight"},   {"Warden", "WORLDfortynine"},
    {"Protector", "WORLDfifty"},        {"Guardian", "WORLDfiftyone"},       {"Champion", "WORLDfiftytwo"},
    {"Saviour", "WORLDfiftythree"},
};
constexpr char kCaptionPath[] = "Rank/Your Rank";
constexpr char kCaptionToken[] = "WORLDfiftyfour";
// Reversi level progress below this changes no rank: the tutorial's levels are no promotion.
constexpr int32_t kFirstCountedProgress = 2;
} // namespace

void RankManager::ctor()
{
    MonoBehaviour::ctor();
    oldRank = GameText("Beginner");
    RankNames = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kRanks);
    for (int32_t i = 0; i < kRanks; ++i)
        RankNames->At(i) = GameText(kTitles[i].title);
    RankValues = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), kRanks);
    setDelayTime = true;
    DelayTime = 3.0f;
    degradation = 1.0f;
    SetShakeTuning(*this);
    waitTimeForParticles = 0.9f;
}

void RankManager::ShowTitle(int32_t rank)
{
    if (Label != nullptr && RankNames != nullptr && rank >= 0 && rank < RankNames->Length())
        Label->set_Text(RankNames->At(rank));
}

void RankManager::Start()
{
    gameManager = GameManager::instance;
    if (gameManager == nullptr)
        return;
    if (gameManager->LOCALISATION_ENABLED)
    {
        if (CSVReader* table = gameManager->GetComponent<CSVReader>())
        {
            for (int32_t i = 0; i < kRanks && i < RankNames->Length(); ++i)
                RankNames->At(i) = table->GetEntryViaToken(GameText(kTitles[i].token), gameManager->LOCALISATION_LANGUAGE);
            KestoEngine::GameObject* caption = KestoEngine::GameObject::Find(GameText(kCaptionPath));
            if (dfLabel* label = caption != nullptr ? caption->GetComponent<dfLabel>() : nullptr)
                label->set_Text(table->GetEntryViaToken(GameText(kCaptionToken), gameManager->LOCALISATION_LANGUAGE));
        }
    }
    startRank = gameManager->RankID;
    ShowTitle(startRank);
    PanelRot = 0.0f;
    degradation = 1.0f;
    panelisAnimating = false;
    if (RankdfPanel != nullptr)
        panelPos = RankdfPanel->get_transform()->get_position();
}

void RankManager::Update()
{
    if (setDelayTime)
    {
        DelayTime -= KestoEngine::Time::get_deltaTime();
        if (DelayTime < 0.0f)
        {
            setDelayTime = false;
            updateRank();
        }
    }
    animation();
}

void RankManager::updateRank()
{
    if (gameManager == nullptr)
        return;
    state = gameManager->GetreversiLevelProgress();
    if (state < kFirstCountedProgress)
        return;
    int32_t rank = startRank;
    for (int32_t i = 0; i < kRanks && i < RankValues->Length(); ++i)
        if (state >= RankValues->At(i))
            rank = i;
    if (rank == startRank)
        return;
    GameLog("[World] rank " + std::to_string(startRank) + " -> " + std::to_string(rank) + " at Reversi progress " +
            std::to_string(state));
    if (RankNames != nullptr && startRank >= 0 && startRank < RankNames->Length())
        oldRank = RankNames->At(startRank);
    ShowTitle(rank);
    startRank = rank;
    gameManager->RankID = rank;
    Animate();
    if (KestoEngine::GameObject* audio = KestoEngine::GameObject::Find(GameText("AudioController")))
        if (WorldAudio* sound = audio->GetComponent<WorldAudio>())
            sound->PlayRankUp();
}

void RankManager::Animate()
{
    RotDamp = 1.0f;
    JumpDamp = 1.0f;
    panelisAnimating = true;
    PanelRot = 0.0f;
    degradation = 1.0f;
    waitTimeForParticlesLock = false;
}

void RankManager::animation()
{
    if (!panelisAnimating || RankdfPanel == nullptr)
        return;
    const float delta = KestoEngine::Time::get_deltaTime();
    KestoEngine::Transform* panel = RankdfPanel->get_transform();
    PanelRot += delta * speed;
    panel->set_eulerAngles(KestoEngine::Vector3(0.0f, 0.0f, std::cos(PanelRot) * rotationFactor * degradation * RotDamp));
    KestoEngine::Vector3 position = panelPos;
    position.y += std::fabs(std::sin(PanelRot) * jumpHeight * degradation) * JumpDamp;
    panel->set_position(position);
    degradation -= delta / degradationFactor;
    if (degradation < waitTimeForParticles && !waitTimeForParticlesLock)
    {
        waitTimeForParticlesLock = true;
        activateParticles();
    }
    if (degradation < 0.0f)
    {
        panelisAnimating = false;
        panel->set_rotation(KestoEngine::Quaternion::get_identity());
        panel->set_position(panelPos);
    }
}

void RankManager::activateParticles()
{
    KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
    if (RankParticlePreFab == nullptr || camera == nullptr)
        return;
    const KestoEngine::Vector3 point(0.5f * static_cast<float>(KestoEngine::Screen::get_width()),
                                     0.1f * static_cast<float>(KestoEngine::Screen::get_height()), camera->get_nearClipPlane());
    RankParticle = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(
        RankParticlePreFab, camera->ScreenToWorldPoint(point), KestoEngine::Quaternion::get_identity()));
    if (RankParticle == nullptr)
        return;
    KestoEngine::Transform* particles = RankParticle->get_transform();
    particles->set_parent(camera->get_transform());
    particles->set_localEulerAngles(KestoEngine::Vector3(270.0f, 90.0f, 0.0f));
}
} // namespace Game
