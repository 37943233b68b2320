#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;
struct ReversiAnimation;
struct ReversiDFGUI;
struct ReversiPopupManager;
struct ReversiAudio;

// One square of the board, on each of the 64 tile objects the gameplay controller makes. Its
// creature animator, effects and fades come with the tiles' own work; so far it keeps what the
// square shows (colour, lock, selectable, special), shows its owner by the square's background
// material and a creature picture of that side, and turns a tap in the player's turn into the
// move of the active potion.
struct ReversiTile2D : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiTile2D, KestoEngine::MonoBehaviour)
    using MaterialArray = lintra::ArrayOf<KestoEngine::Material*>*;

    // What the square shows: 0 blank, 1 the player's colour, 2 the computer's.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_currentState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_specialState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_lockState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_selectableState)
    // The creature animator's "b_gemTaken" flag.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_gemTaken)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_spriteFade)
    // The background material of each state and the creature standing on the square.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_tileMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_characterSprite)
    // Until the creature is an animated sprite: the square's quad and the creature's picture of
    // each state (a blank square shows it only when it is a key square).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_square)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, mA_creatureMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAnimation*, ran_animationController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiDFGUI*, rdfgui_GUIController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiPopupManager*, rpm_popupController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAudio*, rauc_audioController)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseDown)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateSpriteColour, int32_t newColour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileLock, bool locked)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileSelectable, bool selectable)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateSpecialStates)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SpriteFade, float alpha)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetAnimatorBool, lintra::String* name, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, LateUpdateMaterial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetCurrentColour)

private:
    void ShowState();
};

// The gameplay controller completes the scene's components that name each other.
#include "Game/Reversi/ReversiGameplay.h"
