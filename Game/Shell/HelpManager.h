#pragma once

#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <cstdint>

// The help scene's pager: eleven cards made from one prefab under "UI Root", the current one in
// the middle and its neighbours resting a tenth of a screen outside either edge. The back and
// forward buttons move the current index; every frame each card eases a tenth of the way to its
// place, cards three away are destroyed and cards one away made again (they come in from far
// outside the screen).
namespace Game
{
struct HelpManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(HelpManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t kCapacity = 100;
    static constexpr int32_t kCardCount = 11;
    // Where a new card starts, and where its neighbours rest, in screen widths.
    static constexpr float kEntryWidths = 4.6f;
    static constexpr float kLeftRestWidths = -1.6f;
    static constexpr float kRightRestWidths = 0.6f;
    static constexpr float kEasing = 0.1f;
    static constexpr float kDimmed = 0.5f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, backButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, forwardButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, panelsPrefabs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, panels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfPanel*>*, dfps)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, numberofscreens)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, sizeOfScreen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, activeTileNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, centeroftheScreen)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, offscreenposLeft)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, offscreenposRight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, pageString)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, MainText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, MainTiles)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, createTile, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setTitle, int32_t n)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, KestoEngine::Vector2, setRoot, KestoEngine::GameObject* go)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, goForward)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, goBack)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, goBacktoWorld)

    // Whether card n is alive (made and not destroyed).
    bool CardAlive(int32_t n);
    // The place card n is heading for.
    KestoEngine::Vector2 CardTarget(int32_t n);
    // The centre and the two side places, the sides in screen widths from the GUI's centre.
    void SetTargets(float leftWidths, float rightWidths);
};
} // namespace Game
