#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

struct ReversiGameplay;
struct ReversiAnimation;
struct ReversiDFGUI;
struct ReversiPopupManager;
struct ReversiAudio;
struct ReversiResourceLoader;
namespace KestoEngine
{
struct Material;
} // namespace KestoEngine

// One square of the board, on each of the 64 tile objects the gameplay controller makes: its
// background material and its creature (a sprite with an animator) show who owns it, a tap on it
// becomes the move of the active potion, and the move and end animations play its hops,
// bursts, fades and colour cycles on it. Its row and column are read from where it stands.
struct ReversiTile2D : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiTile2D, KestoEngine::MonoBehaviour)

    using MaterialArray = lintra::ArrayOf<KestoEngine::Material*>*;
    using GameObjectArray = lintra::ArrayOf<KestoEngine::GameObject*>*;

    // What the square shows: 0 blank, 1 the player's colour, 2 the computer's.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_currentState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, i_possibleStates)
    // The background material of each state; Awake replaces entries 0 and 1 with the tile
    // state's dormant and active materials.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_tileMaterials)
    // A key position of the level: a flag in mode '3', a gem in mode '4'.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_specialState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_lockState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAnimation*, ran_animationController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfPanel*, dfp_pausePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_characterSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Animator*, an_characterSprite)
    // The idle timer, in seconds of the level's time.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, f_initialTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, f_currentTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, f_targetTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, f_timeElapsed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_selectableState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_moveHighlight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Material*, m_playerPulseMat)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, m_enemyPulseMat)
    // The size class (0 to 3) of the tile's last flip.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_upgradeMagnitude)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, goA_upgradeEmitters)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::ParticleSystem*, ps_upgradeEffect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_freezeEmitter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::ParticleSystem*, ps_freezeEffect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_revertEmitter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::ParticleSystem*, ps_revertEffect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_splashEmitter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::ParticleSystem*, ps_splashEffect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiResourceLoader*, rrl_resourceController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAudio*, rauc_audioController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiDFGUI*, rdfgui_GUIController)
    // The colour of the current state's background material; SpriteFade(1) brings it back.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Color, col_currentBrightColour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Material*, m_glowMaterial)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiPopupManager*, rpm_popupController)
    // Set by Awake when every scene object the tile works with was found; a tile without them
    // stays inert.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, b_wired)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseDown)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateSpriteColour, int32_t newColour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetCurrentColour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileLock, bool state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileSpecial, bool state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetTileSpecial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileSelectable, bool state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateSpecialStates)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetAnimatorBool, lintra::String* identifier, bool state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetAnimatorTrigger, lintra::String* trigger)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetUpgradeMagnitude, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartSpriteBounce, float bounceHeight, float scaleSize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, SpriteBounce, float height)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, SpriteScale, float maxSize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayEffect, int32_t effectType)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SpriteFade, float intensity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeUpgradeColourOne)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeUpgradeColourTwo)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeColourGold)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeDormantLose)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MakeCorrectColour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, LateUpdateMaterial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, RainbowUpgrade)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetIdleTimer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateIdleTimer)

    // The material of the tile's own renderer (the background); null shows nothing.
    void SetBackgroundMaterial(KestoEngine::Material* material);
    // The creature's animator, null on an inert tile or one without it.
    KestoEngine::Animator* CreatureAnimator() const { return b_wired ? an_characterSprite : nullptr; }
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
