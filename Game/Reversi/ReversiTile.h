#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

struct ReversiGameplay;
struct ReversiAnimation;

namespace KestoEngine
{
struct Material;
}

// A board square of the older scene set-up: three 3D models, one per board colour, with a
// key-position marker and a lock marker. Nothing in the game makes it; a scene that carries it
// gets a square that shows its colour and plays a tap.
struct ReversiTile : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiTile, KestoEngine::MonoBehaviour)

    using MaterialArray = lintra::ArrayOf<KestoEngine::Material*>*;
    using GameObjectArray = lintra::ArrayOf<KestoEngine::GameObject*>*;

    // The model shown: 0 blank, 1 green (the player), 2 grey (the computer).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_currentState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_possibleStates)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, MaterialArray, matA_tileMaterials)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameObjectArray, goA_tileModels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_specialModel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_specialState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_lockModel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_lockState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiGameplay*, rg_gameplayController)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, ReversiAnimation*, ran_animationController)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseDown)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateModel, int32_t colour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileSpecial, bool state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetTileLock, bool state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetCurrentColour)
};
