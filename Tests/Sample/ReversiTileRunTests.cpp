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
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostSystem.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Sprite.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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

// The material the object's renderer draws with, and its colour, read from the engine's object.
Material* NativeMaterialOf(KestoEngine::GameObject* object)
{
    auto* renderer = NativeOf<Renderer>(object->get_renderer());
    return renderer != nullptr && renderer->GetMaterialCount() > 0 ? static_cast<Material*>(renderer->GetMaterial(0))
                                                                   : nullptr;
}

std::string ColourText(const ColorRGBAf& colour)
{
    return Number(std::round(colour.r * 1000) / 1000) + " " + Number(std::round(colour.g * 1000) / 1000) + " " +
           Number(std::round(colour.b * 1000) / 1000) + " " + Number(std::round(colour.a * 1000) / 1000);
}

ParticleSystem* EmitterOf(ReversiTile2D* tile, int upgrade)
{
    return NativeOf<ParticleSystem>(tile->goA_upgradeEmitters->At(upgrade)->GetComponent<KestoEngine::ParticleSystem>());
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
            // A button bound only to the button sound stands for both popups' play buttons (the
            // real ones start the game or close the popup, which would end the guard itself).
            KestoEngine::GameObject* button = NewObject("Stand-in Play Button");
            button->get_transform()->set_parent(Find("UI Root")->get_transform());
            dfButton* standIn = button->AddComponent<dfButton>();
            dfEventBinding* binding = button->AddComponent<dfEventBinding>();
            binding->sourceComponent = standIn;
            binding->eventName = Game::GameText("Click");
            binding->targetObject = Find("AudioController");
            binding->targetComponent = Game::GameText("ReversiAudio");
            binding->targetMethod = Game::GameText("PlayButtonSound");
            ReversiCamera* camera = Find("Main Camera")->GetComponent<ReversiCamera>();
            camera->dfb_objectivePlayButton = camera->dfb_specialPotPlayButton = standIn;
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
// The tile's effects, as the move and end animations call them: the hop grows with the flip's
// distance when the animation controller says so and is not made on the computer's turn; the
// third upgrade burst holds class x 5 + 10 particles; fades compound until a fade of 1 brings the
// bright colour back; a rainbow of four materials shows each for 0.125 s, then gold; a
// highlight's pulse between 0.1 and 0.5 at quarter-second frames reads 0.2875, 0.475, then 0.25.
// The tiles' idle delays differ (one generator draws them); colours other than -1, 0 and 1 change
// nothing; the older board square plays the square under it, and the older scene's tap handler
// reaches a tile by the camera's ray. A tile that misses a scene object names it once for the
// whole board and stays inert.
TEST(ReversiTileRun, TheTilesEffectsFadesColoursAndOlderScripts)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 911); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static KestoEngine::Vector3 starts[4];
        static float highest[4], widest[4];
        static const int kHops[4] = {1, 5, 7, 5};
        static std::string rainbow;
        static int oldTileAt = -1, guiAt = -1, missingAt = -1;
        ReversiAnimation* animation = gameplay->ran_animationController;
        if (frame == 1)
        {
            int distinct = 0;
            float lowest = 100.0f, top = 0.0f;
            for (int i = 0; i < 64; ++i)
            {
                const float target = Tile(gameplay, i / 8, i % 8)->f_targetTime;
                bool seen = false;
                for (int j = 0; j < i; ++j)
                    seen = seen || Tile(gameplay, j / 8, j % 8)->f_targetTime == target;
                distinct += seen ? 0 : 1;
                lowest = std::min(lowest, target);
                top = std::max(top, target);
            }
            Print("idle delays " + std::to_string(distinct) + " distinct, within 2 to 17 " +
                  (lowest >= 2.0f && top < 17.0f ? "yes" : "no"));
            Print("animation " + std::string(animation->GetBigger ? "bigger " : "") + Number(animation->MaxHeight) + " " +
                  Number(animation->MaxScale));
        }
        // Hops of distances 1, 5 and 7 in the player's turn, and 5 in the computer's.
        if (frame == 3)
            for (int i = 0; i < 4; ++i)
            {
                ReversiTile2D* tile = Tile(gameplay, 7, i);
                starts[i] = tile->go_characterSprite->get_transform()->get_position();
                highest[i] = widest[i] = 0.0f;
                if (i == 3)
                    gameplay->i_currentPlayerTurn = -1;
                tile->SetUpgradeMagnitude(kHops[i]);
                gameplay->i_currentPlayerTurn = 1;
            }
        if (frame > 3 && frame < 20)
            for (int i = 0; i < 4; ++i)
            {
                KestoEngine::Transform* sprite = Tile(gameplay, 7, i)->go_characterSprite->get_transform();
                highest[i] = std::max(highest[i], sprite->get_position().z - starts[i].z);
                widest[i] = std::max(widest[i], sprite->get_localScale().x - 0.9f);
            }
        if (frame == 20)
            for (int i = 0; i < 4; ++i)
                Print("hop " + std::to_string(kHops[i]) + (i == 3 ? " computer" : "") + ": class " +
                      std::to_string(Tile(gameplay, 7, i)->i_upgradeMagnitude) + " height " +
                      Number(std::round(highest[i] / animation->MaxHeight * 100) / 100) + " swell " +
                      Number(std::round(widest[i] / animation->MaxScale * 100) / 100) + " back " +
                      (Tile(gameplay, 7, i)->go_characterSprite->get_transform()->get_position().z == starts[i].z ? "yes"
                                                                                                               : "no"));
        // Every upgrade burst, the third capped by the size class; the splash burst.
        if (frame == 21)
        {
            ReversiTile2D* tile = Tile(gameplay, 6, 0);
            tile->i_upgradeMagnitude = 1;
            tile->PlayEffect(4);
            tile->PlayEffect(3);
            tile->PlayEffect(9);
        }
        if (frame == 23)
        {
            ReversiTile2D* tile = Tile(gameplay, 6, 0);
            ParticleSystem* splash =
                NativeOf<ParticleSystem>(tile->go_splashEmitter->GetComponent<KestoEngine::ParticleSystem>());
            Print("bursts " + std::to_string(EmitterOf(tile, 0)->GetParticleCount()) + " " +
                  std::to_string(EmitterOf(tile, 1)->GetParticleCount()) + " " +
                  std::to_string(EmitterOf(tile, 2)->GetParticleCount()) + " capped at " +
                  std::to_string(EmitterOf(tile, 2)->GetInitialModule().maxNumParticles) + ", splash " +
                  std::to_string(splash->GetParticleCount()));
        }
        // Fades on the player's square (3, 3).
        if (frame == 25)
        {
            ReversiTile2D* tile = Tile(gameplay, 3, 3);
            KestoEngine::GameObject* object = tile->get_gameObject();
            const ColorRGBAf bright = NativeMaterialOf(object)->GetColor(FastPropertyName::FromString("_Color"));
            tile->SpriteFade(0.8f);
            tile->SpriteFade(0.8f);
            const ColorRGBAf faded = NativeMaterialOf(object)->GetColor(FastPropertyName::FromString("_Color"));
            Print("faded " + ColourText(ColorRGBAf(faded.r / bright.r, faded.g / bright.g, faded.b / bright.b, faded.a)) +
                  ", creature " + ColourText(NativeOf<SpriteRenderer>(tile->go_characterSprite->GetComponent<KestoEngine::SpriteRenderer>())->GetColor()));
            tile->SpriteFade(1.0f);
            const ColorRGBAf back = NativeMaterialOf(object)->GetColor(FastPropertyName::FromString("_Color"));
            Print("restored " + std::string(back.r == bright.r && back.g == bright.g && back.b == bright.b ? "yes" : "no") +
                  ", creature " + ColourText(NativeOf<SpriteRenderer>(tile->go_characterSprite->GetComponent<KestoEngine::SpriteRenderer>())->GetColor()));
        }
        // A rainbow of four materials on the blank (0, 0), stepped a frame at a time as the
        // engine steps the tile's coroutines.
        static System::Collections::IEnumerator* rainbowSteps = nullptr;
        if (frame == 27)
        {
            ReversiResourceLoader* resources = gameplay->rrl_resourceLoader;
            auto* four = lintra::NewArrayOf<KestoEngine::Material*>(lintra::ClassOf<KestoEngine::Material*>(), 4);
            for (int i = 0; i < 4; ++i)
                four->At(i) = resources->mA_upgradeIntermediateMaterials->At(i);
            resources->mA_upgradeIntermediateMaterials = four;
            rainbowSteps = Tile(gameplay, 0, 0)->RainbowUpgrade();
        }
        if (frame >= 27 && frame <= 37)
        {
            const bool more = LINTRA_INTERFACE_CALL(System::Collections::IEnumerator, MoveNext, rainbowSteps);
            const Material* material = NativeMaterialOf(Tile(gameplay, 0, 0)->get_gameObject());
            rainbow += (rainbow.empty() ? "" : " ") + (more ? material->GetName() : std::string("end"));
        }
        if (frame == 38)
            Print("rainbow " + rainbow);
        // A highlight's pulse on quarter-second frames.
        if (frame == 40)
        {
            const int open = FirstSquare(gameplay, false);
            ReversiColourPulse* pulse = Tile(gameplay, open / 8, open % 8)->go_moveHighlight->GetComponent<ReversiColourPulse>();
            pulse->f_lowAlpha = 0.1f;
            pulse->f_highAlpha = 0.5f;
            pulse->Reset();
            KestoEngine::Time::set_timeScale(4.0f);
        }
        if (frame >= 41 && frame <= 43)
        {
            const int open = FirstSquare(gameplay, false);
            KestoEngine::GameObject* highlight = Tile(gameplay, open / 8, open % 8)->go_moveHighlight;
            Print("pulse " + std::to_string(frame - 40) + " " +
                  Number(std::round(highlight->GetComponent<ReversiColourPulse>()->f_currentAlpha * 10000) / 10000) +
                  " material alpha " +
                  Number(std::round(NativeMaterialOf(highlight)->GetColor(FastPropertyName::FromString("_Color")).a * 10000) /
                         10000) +
                  " speed " + Number(highlight->GetComponent<ReversiColourPulse>()->f_speed));
            if (frame == 43)
                KestoEngine::Time::set_timeScale(1.0f);
        }
        // Colours outside -1, 0 and 1 change nothing.
        if (frame == 46)
        {
            ReversiTile2D* tile = Tile(gameplay, 4, 3);
            tile->UpdateSpriteColour(5);
            tile->UpdateSpriteColour(-2);
            Print("colour 5 keeps " + std::to_string(tile->GetCurrentColour()) + " state " + std::to_string(tile->i_currentState));
        }
        // The older board square at (4, 0, -6) plays row 6, column 4.
        if (frame == 48)
        {
            KestoEngine::GameObject* object = NewObject("Old Tile");
            object->get_transform()->set_position(KestoEngine::Vector3(4.0f, 0.0f, -6.0f));
            ReversiTile* old = object->AddComponent<ReversiTile>();
            old->UpdateModel(1);
            old->UpdateModel(5);
            Print("old tile colour " + std::to_string(old->GetCurrentColour()));
            old->OnMouseDown();
            Print("old tile played " + Rows(gameplay));
            oldTileAt = frame;
        }
        // Back in the player's turn: the older scene's tap handler in place of the camera's.
        if (oldTileAt > 0 && guiAt < 0 && frame > oldTileAt + 2 &&
            gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn && gameplay->i_currentPlayerTurn == 1 &&
            !gameplay->GetAILock() && !animation->b_moveAnimationInProgress)
        {
            guiAt = frame;
            Find("Main Camera")->GetComponent<ReversiCamera>()->set_enabled(false);
            NewObject("Old GUI")->AddComponent<ReversiGUI>();
            const int open = FirstSquare(gameplay, false);
            Print("older handler taps " + std::to_string(open / 8) + " " + std::to_string(open % 8));
            Touch(HostInputEventKind::TouchDown, ScreenPointOf(gameplay, open / 8, open % 8));
        }
        if (guiAt > 0 && frame == guiAt + 1)
            Touch(HostInputEventKind::TouchUp, KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
        if (guiAt > 0 && frame == guiAt + 3)
        {
            const int open = FirstSquare(gameplay, false);
            (void)open;
            Print("older handler played " + Rows(gameplay));
        }
        // A board built again without the pause popup's object.
        if (guiAt > 0 && missingAt < 0 && frame > guiAt + 3 &&
            gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn && gameplay->i_currentPlayerTurn == 1 &&
            !gameplay->GetAILock() && !animation->b_moveAnimationInProgress)
        {
            missingAt = frame;
            Find("Main Camera")->GetComponent<ReversiCamera>()->set_enabled(true);
            Find("Old GUI")->SetActive(false);
            Find("Pause Popup")->set_name(Game::GameText("Pause Popup Away"));
            gameplay->ResetBoard();
            Print("inert before " + Rows(gameplay));
            const int open = FirstSquare(gameplay, false);
            Touch(HostInputEventKind::TouchDown, ScreenPointOf(gameplay, open / 8, open % 8));
        }
        if (missingAt > 0 && frame == missingAt + 1)
            Touch(HostInputEventKind::TouchUp, KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
        if (missingAt > 0 && frame == missingAt + 3)
        {
            ReversiTile2D* tile = Tile(gameplay, 3, 3);
            tile->UpdateSpriteColour(-1);
            Print("inert after " + Rows(gameplay) + ", creature " + SpriteOf(tile) + " state " +
                  std::to_string(tile->i_currentState));
            return false;
        }
        return frame < 600;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("idle delays 64 distinct, within 2 to 17 yes")) << run.Value("idle delays");
    ASSERT_TRUE(run.Printed("animation bigger 0.12 0.08")) << run.Value("animation");
    // Distances 1, 5 and 7 give classes 0, 2 and 3 and one, three and four times the hop.
    EXPECT_TRUE(run.Printed("hop 1: class 0 height 1 swell 1 back yes")) << run.Value("hop 1:");
    EXPECT_TRUE(run.Printed("hop 5: class 2 height 3 swell 3 back yes")) << run.Value("hop 5:");
    EXPECT_TRUE(run.Printed("hop 7: class 3 height 4 swell 4 back yes")) << run.Value("hop 7:");
    EXPECT_TRUE(run.Printed("hop 5 computer: class 2 height 0 swell 0 back yes")) << run.Value("hop 5 computer:");
    EXPECT_TRUE(run.Printed("bursts 14 8 15 capped at 15, splash 24")) << run.Value("bursts");
    EXPECT_TRUE(run.Printed("faded 0.64 0.64 0.64 1, creature 0.8 0.8 0.8 1")) << run.Value("faded");
    EXPECT_TRUE(run.Printed("restored yes, creature 1 1 1 1")) << run.Value("restored");
    // A quarter of half a second each (two frames of a sixteenth), then gold for a frame.
    EXPECT_TRUE(run.Printed("rainbow upgrade-0 upgrade-0 upgrade-1 upgrade-1 upgrade-2 upgrade-2 upgrade-3 upgrade-3 "
                            "gold end end"))
        << run.Value("rainbow");
    EXPECT_TRUE(run.Printed("pulse 1 0.2875 material alpha 0.2875 speed 0.75")) << run.Value("pulse 1");
    EXPECT_TRUE(run.Printed("pulse 2 0.475 material alpha 0.475 speed 0.75")) << run.Value("pulse 2");
    EXPECT_TRUE(run.Printed("pulse 3 0.25 material alpha 0.25 speed 0.75")) << run.Value("pulse 3");
    EXPECT_TRUE(run.Printed("colour 5 keeps -1 state 2")) << run.Value("colour 5 keeps");
    EXPECT_TRUE(run.Printed("old tile colour 1"));
    EXPECT_TRUE(run.Printed("old tile played ......../......../......../...ab.../...ba.../....a.../....a.../........"))
        << run.Value("old tile played");
    const std::string taps = run.Value("older handler taps");
    ASSERT_EQ(taps.size(), 3u);
    const std::string played = run.Value("older handler played");
    const size_t at = static_cast<size_t>((taps[0] - '0') * 9 + (taps[2] - '0'));
    ASSERT_GT(played.size(), at);
    EXPECT_EQ(played[at], 'a') << played;
    int named = 0;
    for (const std::string& line : run.log)
        named += line.find("[ReversiTile2D] The scene object \"Pause Popup\" is missing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(run.Value("inert before"), run.Value("inert after").substr(0, run.Value("inert before").size()));
    EXPECT_NE(run.Value("inert after").find(", creature green-idle state 0"), std::string::npos) << run.Value("inert after");
}
// The camera's size follows the screen's shape: a screen from 1.7125 times as tall as wide takes
// 7.4, one exactly 1.5 times as tall 6.2, a shape between (600 x 1000) keeps the size the camera
// has (the scene's 7 before any other). (The portrait game turns a landscape request upright.)
TEST(ReversiTileRun, TheCameraFitsTheBoardToTheScreensShape)
{
    struct Shape
    {
        int width, height;
        const char* size;
    };
    static const Shape kShapes[] = {{600, 1000, "7"}, {750, 1334, "7.4"}, {1080, 1620, "6.2"}, {600, 1000, "6.2"}};
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, 905);
        KestoEngine::Screen::SetResolution(kShapes[0].width, kShapes[0].height, true);
    };
    scenario.step = [](int frame, ReversiGameplay*) {
        // Each shape for four frames: the screen takes it in the next frame, the camera in the one after.
        const int shape = (frame - 1) / 4;
        if (shape >= static_cast<int>(std::size(kShapes)))
            return false;
        if ((frame - 1) % 4 == 0 && shape > 0)
            KestoEngine::Screen::SetResolution(kShapes[shape].width, kShapes[shape].height, true);
        if ((frame - 1) % 4 == 3)
            Print("screen " + std::to_string(KestoEngine::Screen::get_width()) + "x" +
                  std::to_string(KestoEngine::Screen::get_height()) + " size " +
                  Number(KestoEngine::Camera::get_main()->get_orthographicSize()));
        return true;
    };
    const RunResult run = RunScene(scenario);
    for (const Shape& shape : kShapes)
    {
        const std::string screen = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        EXPECT_TRUE(run.Printed("screen " + screen + " size " + shape.size)) << screen;
    }
}
// Golden frames of a level on the lilac land (tile state 5), the computer's moves weighed and the
// player's offered: a square the stable potion froze, its creature in ice; then a splash with its
// burst in flight. Each frame is checked at the creatures and the burst
// against the art's palette and the bursts' own colours before it is compared with its golden.
TEST(ReversiTileRun, AFrozenTileAndASplashBurstInGoldenFrames)
{
    static constexpr int kBurstFrames = 4;
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 2, 2, 4, 906);
        SetSpecialPotions(game, 1, 1, 0);
    };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int splashAt = -1;
        const bool playerMayTap = gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn &&
                                  gameplay->i_currentPlayerTurn == 1 && !gameplay->GetAILock() &&
                                  !gameplay->ran_animationController->b_moveAnimationInProgress;
        if (frame == 2)
        {
            gameplay->SetActivePotion(1);
            Touch(HostInputEventKind::TouchDown, ScreenPointOf(gameplay, 3, 2));
        }
        if (frame == 3)
            Touch(HostInputEventKind::TouchUp, ScreenPointOf(gameplay, 3, 2));
        // The freeze burst as the move animation plays it, and the frame once it has gone.
        if (frame == 5)
            Tile(gameplay, 3, 2)->PlayEffect(1);
        if (frame == 30)
        {
            Print("frozen " + SpriteOf(Tile(gameplay, 3, 2)) + " locked " +
                  (Tile(gameplay, 3, 2)->b_lockState ? "yes" : "no"));
            SaveLastPresentedFramePNG(Application() + "/../frozen_tile.png");
        }
        // A splash on the player's first open square: its grey neighbours turn green.
        static int target = -1, greyAround = 0;
        const auto greyNeighbours = [&](int colour) {
            int count = 0;
            for (int r = target / 8 - 1; r <= target / 8 + 1; ++r)
                for (int c = target % 8 - 1; c <= target % 8 + 1; ++c)
                    count += r >= 0 && r < 8 && c >= 0 && c < 8 && gameplay->GetTileColour(r, c) == colour ? 1 : 0;
            return count;
        };
        if (frame > 30 && splashAt < 0 && playerMayTap)
        {
            splashAt = frame;
            target = FirstSquare(gameplay, false);
            greyAround = greyNeighbours(-1);
            gameplay->SetActivePotion(3);
            Touch(HostInputEventKind::TouchDown, ScreenPointOf(gameplay, target / 8, target % 8));
        }
        if (splashAt > 0 && frame == splashAt + 1)
            Touch(HostInputEventKind::TouchUp, ScreenPointOf(gameplay, target / 8, target % 8));
        if (splashAt > 0 && frame == splashAt + 3)
            Tile(gameplay, target / 8, target % 8)->PlayEffect(3);
        if (splashAt > 0 && frame == splashAt + 3 + kBurstFrames)
        {
            Print("splash on " + std::to_string(target / 8) + " " + std::to_string(target % 8) + " turned " +
                  std::to_string(greyAround - greyNeighbours(-1)) + " of " + std::to_string(greyAround) +
                  " grey neighbours, square left " + std::to_string(gameplay->GetTileColour(target / 8, target % 8)));
            return false;
        }
        return frame < 600;
    };
    const std::string splashFile = Application() + "/../splash_burst.png";
    const RunResult run = RunScene(scenario, false, splashFile);
    EXPECT_TRUE(run.Printed("frozen green-frozen locked yes")) << run.Value("frozen");
    int splashRow = -1, splashColumn = -1, turned = -1, grey = -1, left = -1;
    EXPECT_EQ(std::sscanf(run.Value("splash on").c_str(), "%d %d turned %d of %d grey neighbours, square left %d",
                          &splashRow, &splashColumn, &turned, &grey, &left),
              5)
        << run.Value("splash on");
    EXPECT_GT(grey, 0);
    EXPECT_EQ(turned, grey);
    EXPECT_EQ(left, 0);

    const auto near = [](const RGBAPixel& a, const std::array<int, 3>& b, int tolerance) {
        return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance && std::abs(a[2] - b[2]) <= tolerance;
    };
    for (const char* name : {"frozen_tile", "splash_burst"})
    {
        SCOPED_TRACE(name);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadFramePNG(Application() + "/../" + name + ".png", rgba, width, height));
        ASSERT_EQ(width, 750);
        ASSERT_EQ(height, 1334);
        // The screen place of a square: the camera's 7.4 half-height over 1334 pixels, the board's
        // middle column 3.5 at the screen's middle and row 3.9 (the camera's z) at its middle.
        const double unit = 1334.0 / (2 * 7.4);
        const auto at = [&](double row, double column) {
            return FramePixel(rgba, width, static_cast<int>(375 + (column - 3.5) * unit),
                              static_cast<int>(667 + (row - 3.9) * unit));
        };
        if (std::string(name) == "frozen_tile")
        {
            // The outline of the ice block around the frozen Quib on (3, 2), in the palette's
            // dark ice, and none of it on the square beside.
            int ice = 0, beside = 0;
            for (double dy = -0.45; dy <= 0.45; dy += 0.03)
                for (double dx = -0.45; dx <= 0.45; dx += 0.03)
                {
                    ice += near(at(3 + dy, 2 + dx), PaletteColour("ice-dark"), 12) ? 1 : 0;
                    beside += near(at(3 + dy, 3 + dx), PaletteColour("ice-dark"), 12) ? 1 : 0;
                }
            EXPECT_GT(ice, 40);
            EXPECT_EQ(beside, 0);
        }
        else
        {
            // Droplets of the burst's blue (0.35, 0.7, 1) around the splashed square.
            int drops = 0;
            for (double dy = -0.8; dy <= 0.8; dy += 0.04)
                for (double dx = -0.8; dx <= 0.8; dx += 0.04)
                {
                    const RGBAPixel pixel = at(splashRow + dy, splashColumn + dx);
                    drops += pixel[2] > 200 && pixel[2] > pixel[0] + 80 ? 1 : 0;
                }
            EXPECT_GT(drops, 20);
        }
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/reversi_") + name + ".png", width,
                                 height, rgba);
    }
}
} // namespace ReversiSceneRunTests
