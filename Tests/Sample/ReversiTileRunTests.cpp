// The board's tiles, the camera and the highlights of the Reversi scene as the content builder
// writes them, played headless through the shell and the player: touches go into the host's
// input as a finger makes them and reach the squares through the camera's ray; what a tile shows
// is read from the engine's objects (the creature's sprite, the square's material, the bursts).
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiCamera.h"
#include "Game/Reversi/ReversiColourPulse.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiTile.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostSystem.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Textures/Sprite.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Tests/Sample/ReversiSceneRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ReversiSceneRunTests
{
namespace
{
// A finger on the screen at the point (pixels from the bottom left), as the window's events put
// it into the host's input; the engine sees it in the next frame.
void Touch(HostInputEventKind kind, KestoEngine::Vector3 point)
{
    HostInputEvent event;
    event.kind = kind;
    event.id = 0;
    event.x = point.x;
    event.y = point.y;
    event.time = HostMonotonicSeconds();
    GetHostInput().Inject(event);
}

// Where the square's tile stands on the screen, through the scene's main camera.
KestoEngine::Vector3 ScreenPointOf(ReversiGameplay* gameplay, int row, int column)
{
    KestoEngine::GameObject* tile = gameplay->GetTileObject(row * 8 + column);
    return KestoEngine::Camera::get_main()->WorldToScreenPoint(tile->get_transform()->get_position());
}

template <class Native, class Managed>
Native* NativeOf(Managed* managed)
{
    return managed != nullptr ? dynamic_cast<Native*>(FindObjectByInstanceID(managed->GetInstanceID())) : nullptr;
}

// The name of the sprite the tile's creature shows.
std::string SpriteOf(ReversiTile2D* tile)
{
    auto* renderer = NativeOf<SpriteRenderer>(tile->go_characterSprite->GetComponent<KestoEngine::SpriteRenderer>());
    Sprite* sprite = renderer != nullptr ? dynamic_cast<Sprite*>(FindObjectByInstanceID(renderer->GetSprite().GetInstanceID()))
                                         : nullptr;
    return sprite != nullptr ? sprite->GetName() : "none";
}

// The square (in scan order) the player's colour holds, or the first valid move of the player.
int FirstSquare(ReversiGameplay* gameplay, bool occupied)
{
    for (int square = 0; square < 64; ++square)
        if (occupied ? gameplay->GetTileColour(square / 8, square % 8) == 1
                     : gameplay->IsValidMove(1, square / 8, square % 8))
            return square;
    return -1;
}

int TimesHeard(const char* clip)
{
    int heard = 0;
    for (const HeardSound& sound : g_Heard)
        heard += sound.clip == clip ? 1 : 0;
    return heard;
}

KestoEngine::GameObject* Find(const char* name)
{
    return KestoEngine::GameObject::Find(Game::GameText(name));
}

// A condition that keeps taps off the board, switched on and off.
struct Guard
{
    const char* name;
    void (*set)(ReversiGameplay* gameplay, bool on);
};

const Guard kGuards[] = {
    {"computer's turn",
     [](ReversiGameplay* g, bool on) {
         g->SetGameState(on ? ReversiGameplay::kStateComputerTurn : ReversiGameplay::kStatePlayerTurn);
     }},
    {"move animation", [](ReversiGameplay* g, bool on) { g->ran_animationController->b_moveAnimationInProgress = on; }},
    {"pause popup",
     [](ReversiGameplay*, bool on) {
         dfPanel* pause = Find("Pause Popup")->GetComponent<dfPanel>();
         on ? pause->Show() : pause->Hide();
     }},
    {"special potion popup", [](ReversiGameplay* g, bool on) { g->rpm_popupController->b_specialPotPopupVisible = on; }},
    {"objective popup", [](ReversiGameplay* g, bool on) { g->rdfgui_GUIController->b_objectivePopupShowing = on; }},
    {"general popup", [](ReversiGameplay* g, bool on) { g->rpm_popupController->b_generalPopupVisible = on; }},
    {"none", [](ReversiGameplay*, bool) {}},
};
constexpr int kGuardFrames = 8;
} // namespace

// A touch that begins over a square plays it (the tile reads its row and column from where it
// stands); a finger that came down off the board and then moves over a square, or lifts there,
// plays nothing. Under each of the guards a tap neither moves, nor animates the creature, nor
// sounds; with none a tap on the player's own square animates and sounds and moves nothing. The
// popups' play buttons are pressed by the same tap that reaches the board.
TEST(ReversiTileRun, ATouchBeginningOverASquarePlaysItAndTheGuardsKeepTapsOff)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int guard = -1;
        static int guardFrame = 0;
        static int selectsBefore = 0;
        static int buttonsBefore = 0;
        static std::string rowsBefore;
        static std::string selected;
        if (frame < 6 || frame % 20 == 0)
            Print("DEBUG " + std::to_string(frame) + " " + Number(KestoEngine::Time::get_deltaTime()) + " " + Number(KestoEngine::Time::get_timeSinceLevelLoad()) + " " + Number(KestoEngine::Time::get_time()));
        if (frame == 1)
        {
            KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
            Print("camera " + Number(camera->get_orthographicSize()) + (camera->get_orthographic() ? " orthographic" : ""));
            // Off the board, over the sky above it: the ray meets no collider.
            Touch(HostInputEventKind::TouchDown, KestoEngine::Vector3(375.0f, 1200.0f, 0.0f));
        }
        if (frame == 2)
            Touch(HostInputEventKind::TouchMove, ScreenPointOf(gameplay, 2, 4));
        if (frame == 3)
            Touch(HostInputEventKind::TouchUp, ScreenPointOf(gameplay, 2, 4));
        if (frame == 6)
        {
            Print("after moving and lifting " + Rows(gameplay));
            const KestoEngine::Vector3 point = ScreenPointOf(gameplay, 2, 4);
            Print("square 2 4 at " + Number(std::round(point.x)) + " " + Number(std::round(point.y)));
            Touch(HostInputEventKind::TouchDown, point);
        }
        if (frame == 7)
            Touch(HostInputEventKind::TouchUp, ScreenPointOf(gameplay, 2, 4));
        if (frame == 9)
            Print("after a touch beginning " + Rows(gameplay));
        // The guards once the computer has answered and the player's turn is back.
        if (guard < 0 && frame > 9 && gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn &&
            gameplay->i_currentPlayerTurn == 1 && !gameplay->GetAILock() &&
            !gameplay->ran_animationController->b_moveAnimationInProgress)
        {
            guard = 0;
            guardFrame = frame + 2;
            // The pause button, bound to the button sound, stands for both popups' play buttons.
            KestoEngine::GameObject* button = Find("Pause Button");
            dfEventBinding* binding = button->AddComponent<dfEventBinding>();
            binding->sourceComponent = button->GetComponent<dfButton>();
            binding->eventName = Game::GameText("Click");
            binding->targetObject = Find("AudioController");
            binding->targetComponent = Game::GameText("ReversiAudio");
            binding->targetMethod = Game::GameText("PlayButtonSound");
            ReversiCamera* camera = Find("Main Camera")->GetComponent<ReversiCamera>();
            camera->dfb_objectivePlayButton = camera->dfb_specialPotPlayButton = button->GetComponent<dfButton>();
        }
        if (guard < 0 || guard >= static_cast<int>(std::size(kGuards)))
            return guard < 0 ? frame < 400 : false;
        const Guard& current = kGuards[guard];
        const int step = frame - guardFrame;
        const int own = FirstSquare(gameplay, true);
        const int open = FirstSquare(gameplay, false);
        const bool last = guard + 1 == static_cast<int>(std::size(kGuards));
        if (step == 0)
        {
            current.set(gameplay, true);
            selectsBefore = TimesHeard("PlayerSelect");
            buttonsBefore = TimesHeard("Button");
            rowsBefore = Rows(gameplay);
            Touch(HostInputEventKind::TouchDown, ScreenPointOf(gameplay, own / 8, own % 8));
        }
        if (step == 1)
            Touch(HostInputEventKind::TouchUp, ScreenPointOf(gameplay, own / 8, own % 8));
        if (step == 3)
        {
            selected = SpriteOf(Tile(gameplay, own / 8, own % 8));
            // Without a guard a valid square would be played: the open square is tried under guards only.
            if (!last)
                Touch(HostInputEventKind::TouchDown, ScreenPointOf(gameplay, open / 8, open % 8));
        }
        if (step == 4 && !last)
            Touch(HostInputEventKind::TouchUp, ScreenPointOf(gameplay, open / 8, open % 8));
        if (step == 6)
        {
            Print(std::string("guard ") + current.name + ": creature " + selected + ", select sounds " +
                  std::to_string(TimesHeard("PlayerSelect") - selectsBefore) + ", buttons " +
                  std::to_string(TimesHeard("Button") - buttonsBefore) + ", moved " +
                  (Rows(gameplay) == rowsBefore ? "no" : "yes"));
            current.set(gameplay, false);
        }
        if (step == kGuardFrames - 1)
        {
            ++guard;
            guardFrame = frame + 1;
        }
        return true;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("camera 7.4 orthographic")) << run.Value("camera");
    EXPECT_TRUE(run.Printed("after moving and lifting ......../......../......../...ab.../...ba.../......../......../........"))
        << run.Value("after moving and lifting");
    // Row 2, column 4 is the tile at (4, 0.3, -2): the square a finger on it plays.
    EXPECT_TRUE(run.Printed("after a touch beginning ......../......../....a.../...aa.../...ba.../......../......../........"))
        << run.Value("after a touch beginning");
    for (const Guard& guard : kGuards)
    {
        const std::string name = guard.name;
        // Each of the two taps under a popup with a play button pressed it.
        const std::string buttons = name == "objective popup" || name == "special potion popup" ? "2" : "0";
        const std::string expected = name == "none" ? "creature green-selected, select sounds 1, buttons 0, moved no"
                                                    : "creature green-idle, select sounds 0, buttons " + buttons + ", moved no";
        EXPECT_TRUE(run.Printed("guard " + name + ": " + expected)) << name << ": " << run.Value("guard " + name + ":");
    }
}
} // namespace ReversiSceneRunTests
