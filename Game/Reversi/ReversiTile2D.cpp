#include "Game/Reversi/ReversiTile2D.h"

#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiColourPulse.h"
#include "Game/Reversi/ReversiCreatureParameters.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include <algorithm>
#include <string>

// clang-format off
LINTRA_CLASS(ReversiTile2D, "Assembly-CSharp.dll", "", "ReversiTile2D", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

const ReversiCreatureParameters& CreatureParameters()
{
    using Game::GameText;
    static const ReversiCreatureParameters names{
        GameText("b_isPlayer"),      GameText("b_isEnemy"),      GameText("b_isBlank"),
        GameText("b_enemyWonGame"),  GameText("b_playerWonGame"), GameText("b_isFrozen"),
        GameText("b_blankHasGem"),   GameText("b_blankHasFlag"), GameText("b_blankIsSelectable"),
        GameText("b_gemTaken"),      GameText("b_startOfGameplay"), GameText("makeDefault"),
        GameText("t_minionClicked"), GameText("playIdle1")};
    return names;
}

namespace
{
constexpr int32_t kStateBlank = 0;
constexpr int32_t kStatePlayer = 1;
constexpr int32_t kStateComputer = 2;
// The idle animation comes back after 2 to 17 seconds.
constexpr float kShortestIdleDelay = 2.0f;
constexpr float kIdleDelaySpread = 15.0f;
constexpr float kLateMaterialDelay = 0.1f;
// A whole rainbow cycle takes half a second, whatever the number of its materials.
constexpr float kRainbowSeconds = 0.5f;
// The third upgrade emitter's particles grow with the flip's size class.
constexpr int32_t kScaledEmitter = 2;
constexpr int32_t kParticlesPerClass = 5;
constexpr int32_t kFewestParticles = 10;

// The scene objects a tile works with, by the names the scene gives them.
enum class SceneObject
{
    Gameplay,
    Animation,
    PausePopup,
    Resources,
    Popups,
    GUI,
    Audio,
    Count,
};
constexpr const char* kSceneObjectNames[] = {"GameplayController", "AnimationController", "Pause Popup",
                                             "ResourceController", "PopupController",     "GUIController",
                                             "AudioController"};
constexpr const char* kComponentNames[] = {"ReversiGameplay",       "ReversiAnimation", "dfPanel", "ReversiResourceLoader",
                                           "ReversiPopupManager", "ReversiDFGUI",     "ReversiAudio"};

// The 64 tiles of a board wake in one frame: a missing object is named once for all of them,
// and again for a board built later.
float s_ReportedAt[static_cast<int>(SceneObject::Count)] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};

// One generator for every tile's idle delays, made at the first draw: generators made together
// from the clock would draw the same delays, and the creatures would idle in step for ever.
System::Random* s_IdleRandom = nullptr;

template <class T>
T* FindWired(SceneObject which, bool& wired)
{
    const int index = static_cast<int>(which);
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(kSceneObjectNames[index]));
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (component != nullptr)
        return component;
    wired = false;
    const float now = KestoEngine::Time::get_unscaledTime();
    if (s_ReportedAt[index] != now)
    {
        s_ReportedAt[index] = now;
        Game::GameError(std::string("[ReversiTile2D] The scene object \"") + kSceneObjectNames[index] + "\" " +
                        (object == nullptr ? std::string("is missing") : "has no " + std::string(kComponentNames[index])) +
                        "; the board's tiles do nothing");
    }
    return nullptr;
}

KestoEngine::ParticleSystem* ParticlesOf(KestoEngine::GameObject* emitter)
{
    return emitter != nullptr ? emitter->GetComponent<KestoEngine::ParticleSystem>() : nullptr;
}

void Play(KestoEngine::ParticleSystem* particles)
{
    if (particles != nullptr)
        particles->Play();
}

// The size class and the hop's factor of a flip at this distance from the placed disc.
struct UpgradeSize
{
    int32_t sizeClass;
    float factor;
};

UpgradeSize UpgradeSizeOf(int32_t distance)
{
    if (distance == 0 || distance == 1)
        return {0, 1.0f};
    if (distance == 2 || distance == 3)
        return {1, 2.0f};
    if (distance == 4 || distance == 5)
        return {2, 3.0f};
    return {3, 4.0f};
}

// One frame of a move from `from` to `to` over `seconds`: the progress made, clamped at 1 when
// the value is set.
template <class Set>
float TweenStep(float progress, KestoEngine::Vector3 from, KestoEngine::Vector3 to, float seconds, const Set& set)
{
    progress = seconds > 0.0f ? progress + KestoEngine::Time::get_deltaTime() / seconds : 1.0f;
    set(KestoEngine::Vector3::Lerp(from, to, progress));
    return progress;
}

// The hop and the swell share their shape: a delay, the rise, the fall back to the start (set
// exactly), and one frame more.
template <class Get, class Set>
System::Collections::IteratorBlock RiseAndFall(ReversiTile2D* self, float delay, KestoEngine::Vector3 offset, Get get,
                                               Set set)
{
    ReversiAnimation* animation = self->ran_animationController;
    if (self->go_characterSprite == nullptr || animation == nullptr)
        co_return;
    const KestoEngine::Vector3 start = get();
    const KestoEngine::Vector3 target = start + offset;
    co_yield KestoEngine::WaitForSeconds::New(delay);
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = TweenStep(progress, start, target, animation->TimeUp, set);
        co_yield nullptr;
    }
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = TweenStep(progress, target, start, animation->TimeDown, set);
        co_yield nullptr;
    }
    set(start);
    co_yield nullptr;
}

System::Collections::IteratorBlock Rainbow(ReversiTile2D* self)
{
    ReversiResourceLoader* resources = self->rrl_resourceController;
    lintra::ArrayOf<KestoEngine::Material*>* materials = resources != nullptr ? resources->mA_upgradeIntermediateMaterials
                                                                              : nullptr;
    const int32_t count = materials != nullptr ? materials->Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        self->SetBackgroundMaterial(materials->At(i));
        for (float progress = 0.0f; progress < 1.0f;)
        {
            progress += KestoEngine::Time::get_deltaTime() * static_cast<float>(count) / kRainbowSeconds;
            co_yield nullptr;
        }
    }
    self->MakeColourGold();
    co_yield nullptr;
}

System::Collections::IteratorBlock LateMaterial(ReversiTile2D* self)
{
    co_yield KestoEngine::WaitForSeconds::New(kLateMaterialDelay);
    self->SetBackgroundMaterial(ElementOrNull(self->mA_tileMaterials, self->i_currentState));
    co_yield nullptr;
}
} // namespace

void ReversiTile2D::Awake()
{
    i_currentState = kStateBlank;
    i_possibleStates = 3;
    b_specialState = false;
    b_lockState = false;
    bool wired = true;
    rg_gameplayController = FindWired<ReversiGameplay>(SceneObject::Gameplay, wired);
    ran_animationController = FindWired<ReversiAnimation>(SceneObject::Animation, wired);
    SetTileLock(b_lockState);
    dfp_pausePanel = FindWired<dfPanel>(SceneObject::PausePopup, wired);
    an_characterSprite = go_characterSprite != nullptr ? go_characterSprite->GetComponent<KestoEngine::Animator>() : nullptr;
    rrl_resourceController = FindWired<ReversiResourceLoader>(SceneObject::Resources, wired);
    rpm_popupController = FindWired<ReversiPopupManager>(SceneObject::Popups, wired);
    rdfgui_GUIController = FindWired<ReversiDFGUI>(SceneObject::GUI, wired);
    rauc_audioController = FindWired<ReversiAudio>(SceneObject::Audio, wired);
    b_wired = wired;
    if (!b_wired)
        return;
    ResetIdleTimer();
    b_selectableState = false;
    SetTileSelectable(false);
    ps_freezeEffect = ParticlesOf(go_freezeEmitter);
    ps_revertEffect = ParticlesOf(go_revertEmitter);
    ps_splashEffect = ParticlesOf(go_splashEmitter);
    m_playerPulseMat = rrl_resourceController->GetPlayerMoveMaterial();
    if (mA_tileMaterials != nullptr && mA_tileMaterials->Length() >= 2)
    {
        mA_tileMaterials->At(0) = rrl_resourceController->GetDormantBGMaterial();
        mA_tileMaterials->At(1) = rrl_resourceController->GetActiveBGMaterial();
    }
    m_glowMaterial = rrl_resourceController->GetGlowMaterial();
    SetBackgroundMaterial(ElementOrNull(mA_tileMaterials, i_currentState));
}

void ReversiTile2D::Update()
{
    if (!b_wired)
        return;
    UpdateIdleTimer();
    UpdateSpecialStates();
}

// A tap in the computer's turn, during a move's animation or under a popup does nothing; any
// other tap animates the creature and sounds, whether the gameplay controller takes the move or
// not.
void ReversiTile2D::OnMouseDown()
{
    if (!b_wired || rg_gameplayController->GetGameState() != ReversiGameplay::kStatePlayerTurn ||
        ran_animationController->b_moveAnimationInProgress || dfp_pausePanel->get_IsVisible() ||
        rpm_popupController->b_specialPotPopupVisible || rdfgui_GUIController->b_objectivePopupShowing ||
        rpm_popupController->b_generalPopupVisible)
        return;
    const KestoEngine::Vector3 position = get_transform()->get_position();
    // Truncated towards zero: the squares stand on whole columns and rows.
    const int32_t row = static_cast<int32_t>(-position.z);
    const int32_t column = static_cast<int32_t>(position.x);
    ReversiGameplay* gameplay = rg_gameplayController;
    const int32_t potion = gameplay->GetActivePotion();
    // The tutorials force the square under their arrow. Once their forced moves are done no arrow
    // is up, and the player moves freely instead of being held on a square already played.
    const bool forcedElsewhere = potion == 0 && gameplay->GetLevelProgress() < 1 && gameplay->b_arrowActive &&
                                 (row != gameplay->i_forcedMoveRow || column != gameplay->i_forcedMoveColumn);
    if (potion >= 0 && potion <= ReversiGameplay::kLastMovePotion && !forcedElsewhere)
    {
        gameplay->SetLastUsedPotion(potion);
        gameplay->MakePlayerPotionMove(potion, row, column);
    }
    if (an_characterSprite != nullptr)
        an_characterSprite->SetTrigger(CreatureParameters().minionClicked);
    rauc_audioController->PlayPlayerQuibSelect();
}

void ReversiTile2D::UpdateSpriteColour(int32_t newColour)
{
    if (!b_wired || newColour < -1 || newColour > 1)
        return;
    const ReversiCreatureParameters& names = CreatureParameters();
    const int32_t state = newColour == 1 ? kStatePlayer : newColour == -1 ? kStateComputer : kStateBlank;
    i_currentState = state;
    if (an_characterSprite != nullptr)
    {
        an_characterSprite->SetBool(names.isPlayer, state == kStatePlayer);
        an_characterSprite->SetBool(names.isEnemy, state == kStateComputer);
        an_characterSprite->SetBool(names.isBlank, state == kStateBlank);
        an_characterSprite->SetTrigger(names.makeDefault);
    }
    const int32_t gameState = rg_gameplayController->GetGameState();
    if (state == kStateComputer && gameState == ReversiGameplay::kStateComputerTurn)
    {
        rauc_audioController->PlayEnemyQuibUpgrade();
        rauc_audioController->PlayEnemyQuibGrunt();
    }
    if (state == kStatePlayer && gameState == ReversiGameplay::kStatePlayerTurn)
    {
        rauc_audioController->PlayPlayerQuibCheer();
        StartCoroutine(RainbowUpgrade());
    }
    else
        SetBackgroundMaterial(ElementOrNull(mA_tileMaterials, state));
    if (KestoEngine::Material* bright = ElementOrNull(mA_tileMaterials, state))
        col_currentBrightColour = bright->get_color();
}

int32_t ReversiTile2D::GetCurrentColour()
{
    return i_currentState == kStatePlayer ? 1 : i_currentState == kStateComputer ? -1 : 0;
}

void ReversiTile2D::SetTileLock(bool state)
{
    b_lockState = state;
    // Unlocking keeps the frozen look: a frozen square stays frozen on the board.
    if (state && an_characterSprite != nullptr)
        an_characterSprite->SetBool(CreatureParameters().isFrozen, true);
}

void ReversiTile2D::SetTileSpecial(bool state)
{
    b_specialState = state;
}

bool ReversiTile2D::GetTileSpecial()
{
    return b_specialState;
}

void ReversiTile2D::SetTileSelectable(bool state)
{
    if (!b_wired)
        return;
    if (go_moveHighlight != nullptr)
        go_moveHighlight->SetActive(state);
    const bool playerMayMove = rg_gameplayController->b_anyValidMoves && rg_gameplayController->i_currentPlayerTurn == 1;
    b_selectableState = playerMayMove && state;
    KestoEngine::Renderer* highlight = go_moveHighlight != nullptr ? go_moveHighlight->get_renderer() : nullptr;
    if (highlight != nullptr)
        highlight->set_material(playerMayMove ? m_playerPulseMat : m_enemyPulseMat);
    if (ReversiColourPulse* pulse = go_moveHighlight != nullptr ? go_moveHighlight->GetComponent<ReversiColourPulse>() : nullptr)
    {
        pulse->f_currentAlpha = pulse->f_lowAlpha;
        pulse->b_brightening = true;
        pulse->UpdateMaterial();
    }
}

void ReversiTile2D::UpdateSpecialStates()
{
    if (an_characterSprite == nullptr || !b_wired)
        return;
    const ReversiCreatureParameters& names = CreatureParameters();
    if (b_specialState)
    {
        const char16_t mode = rg_gameplayController->GetObjectiveMode();
        if (mode == u'3' || mode == u'4')
        {
            an_characterSprite->SetBool(names.blankHasGem, mode == u'4');
            an_characterSprite->SetBool(names.blankHasFlag, mode == u'3');
        }
    }
    else
        an_characterSprite->SetBool(names.blankHasGem, false);
    an_characterSprite->SetBool(names.blankIsSelectable, b_selectableState);
}

void ReversiTile2D::SetAnimatorBool(lintra::String* identifier, bool state)
{
    if (KestoEngine::Animator* animator = CreatureAnimator())
        animator->SetBool(identifier, state);
}

void ReversiTile2D::ResetAnimatorTrigger(lintra::String* trigger)
{
    if (KestoEngine::Animator* animator = CreatureAnimator())
        animator->ResetTrigger(trigger);
}

// The hop grows with the flip's distance from the placed disc when the animation controller says
// so, and only the player's own moves hop.
void ReversiTile2D::SetUpgradeMagnitude(int32_t value)
{
    const UpgradeSize size = UpgradeSizeOf(value);
    i_upgradeMagnitude = size.sizeClass;
    if (!b_wired || !rg_gameplayController->b_anyValidMoves || rg_gameplayController->i_currentPlayerTurn != 1)
        return;
    const float factor = ran_animationController->GetBigger ? size.factor : 1.0f;
    StartSpriteBounce(ran_animationController->MaxHeight * factor, ran_animationController->MaxScale * factor);
}

void ReversiTile2D::StartSpriteBounce(float bounceHeight, float scaleSize)
{
    StartCoroutine(SpriteBounce(bounceHeight));
    StartCoroutine(SpriteScale(scaleSize));
}

// Towards row 0 of the board, which is up the screen.
System::Collections::IEnumerator* ReversiTile2D::SpriteBounce(float height)
{
    const float delay = ran_animationController != nullptr ? ran_animationController->InitialJumpDelay : 0.0f;
    return RiseAndFall(
        this, delay, KestoEngine::Vector3(0.0f, 0.0f, height),
        [this] { return go_characterSprite->get_transform()->get_position(); },
        [this](KestoEngine::Vector3 position) { go_characterSprite->get_transform()->set_position(position); });
}

System::Collections::IEnumerator* ReversiTile2D::SpriteScale(float maxSize)
{
    const float delay = ran_animationController != nullptr ? ran_animationController->InitialScaleDelay : 0.0f;
    return RiseAndFall(
        this, delay, KestoEngine::Vector3(maxSize, maxSize, maxSize),
        [this] { return go_characterSprite->get_transform()->get_localScale(); },
        [this](KestoEngine::Vector3 scale) { go_characterSprite->get_transform()->set_localScale(scale); });
}

// 0 the first upgrade burst, 1 freeze, 2 revert, 3 splash, 4 every upgrade burst, the third
// holding more particles the larger the flip.
void ReversiTile2D::PlayEffect(int32_t effectType)
{
    switch (effectType)
    {
        case 0:
            ps_upgradeEffect = ParticlesOf(ElementOrNull(goA_upgradeEmitters, 0));
            Play(ps_upgradeEffect);
            break;
        case 1:
            Play(ps_freezeEffect);
            break;
        case 2:
            Play(ps_revertEffect);
            break;
        case 3:
            Play(ps_splashEffect);
            break;
        case 4:
            for (int32_t i = 0; goA_upgradeEmitters != nullptr && i < goA_upgradeEmitters->Length(); ++i)
            {
                ps_upgradeEffect = ParticlesOf(goA_upgradeEmitters->At(i));
                if (ps_upgradeEffect == nullptr)
                    continue;
                if (i == kScaledEmitter)
                    ps_upgradeEffect->set_maxParticles(i_upgradeMagnitude * kParticlesPerClass + kFewestParticles);
                ps_upgradeEffect->Play();
            }
            break;
        default:
            break;
    }
}

// Dims the creature and the square by the intensity; fades below 1 compound until a fade of 1
// brings the state's bright colour back.
void ReversiTile2D::SpriteFade(float intensity)
{
    if (!b_wired)
        return;
    if (KestoEngine::SpriteRenderer* sprite =
            go_characterSprite != nullptr ? go_characterSprite->GetComponent<KestoEngine::SpriteRenderer>() : nullptr)
        sprite->set_color(KestoEngine::Color(intensity, intensity, intensity, 1.0f));
    KestoEngine::Renderer* background = get_renderer();
    KestoEngine::Material* material = background != nullptr ? background->get_material() : nullptr;
    if (material == nullptr)
        return;
    if (intensity == 1.0f)
    {
        material->set_color(col_currentBrightColour);
        return;
    }
    const KestoEngine::Color colour = material->get_color();
    material->set_color(KestoEngine::Color(colour.r * intensity, colour.g * intensity, colour.b * intensity, 1.0f));
}

void ReversiTile2D::MakeUpgradeColourOne()
{
    if (rrl_resourceController != nullptr)
        SetBackgroundMaterial(ElementOrNull(rrl_resourceController->mA_upgradeIntermediateMaterials, 0));
}

void ReversiTile2D::MakeUpgradeColourTwo()
{
    SetBackgroundMaterial(m_glowMaterial);
}

void ReversiTile2D::MakeColourGold()
{
    if (rrl_resourceController != nullptr)
        SetBackgroundMaterial(rrl_resourceController->m_goldMaterial);
}

void ReversiTile2D::MakeDormantLose()
{
    if (!b_wired)
        return;
    if (an_characterSprite != nullptr)
    {
        const ReversiCreatureParameters& names = CreatureParameters();
        an_characterSprite->SetBool(names.isPlayer, false);
        an_characterSprite->SetBool(names.isEnemy, false);
        an_characterSprite->SetBool(names.isBlank, false);
        an_characterSprite->SetTrigger(names.makeDefault);
        an_characterSprite->SetBool(names.enemyWonGame, true);
    }
    SetBackgroundMaterial(ElementOrNull(rrl_resourceController->mA_dormantMaterials, 0));
}

void ReversiTile2D::MakeCorrectColour()
{
    StartCoroutine(LateUpdateMaterial());
}

System::Collections::IEnumerator* ReversiTile2D::LateUpdateMaterial()
{
    return LateMaterial(this);
}

System::Collections::IEnumerator* ReversiTile2D::RainbowUpgrade()
{
    return Rainbow(this);
}

void ReversiTile2D::ResetIdleTimer()
{
    if (s_IdleRandom == nullptr)
        s_IdleRandom = System::Random::New();
    f_initialTime = KestoEngine::Time::get_timeSinceLevelLoad();
    f_currentTime = 0.0f;
    f_timeElapsed = 0.0f;
    f_targetTime = kShortestIdleDelay + kIdleDelaySpread * static_cast<float>(s_IdleRandom->NextDouble());
}

void ReversiTile2D::UpdateIdleTimer()
{
    f_currentTime = KestoEngine::Time::get_timeSinceLevelLoad();
    f_timeElapsed = f_currentTime - f_initialTime;
    if (f_timeElapsed <= f_targetTime)
        return;
    if (go_characterSprite != nullptr && go_characterSprite->get_activeInHierarchy() && an_characterSprite != nullptr)
        an_characterSprite->SetTrigger(CreatureParameters().playIdle1);
    ResetIdleTimer();
}

void ReversiTile2D::SetBackgroundMaterial(KestoEngine::Material* material)
{
    if (KestoEngine::Renderer* background = get_renderer())
        background->set_material(material);
}
