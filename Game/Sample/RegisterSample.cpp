#include "Game/Sample/RegisterSample.h"

#include "Game/Sample/SampleBoneTurner.h"
#include "Game/Sample/SampleControlPanel.h"
#include "Game/Sample/SampleTileFlipper.h"
#include "Game/Sample/SampleBundles.h"
#include "Game/Sample/SampleBurstPlayer.h"
#include "Game/Sample/SampleCameraView.h"
#include "Game/Sample/SampleEffectWatcher.h"
#include "Game/Sample/SampleWaveConductor.h"
#include "Game/Sample/SampleGui.h"
#include "Game/Sample/SampleImageEffect.h"
#include "Game/Sample/SampleInputPanel.h"
#include "Game/Sample/SampleInputReactor.h"
#include "Game/Sample/SampleKits.h"
#include "Game/Sample/SampleImageGallery.h"
#include "Game/Sample/SampleLayoutList.h"
#include "Game/Sample/SampleMeshMaker.h"
#include "Game/Sample/SampleTerrainMaker.h"
#include "Game/Sample/SampleTextMaker.h"
#include "Game/Sample/SampleDoorSlider.h"
#include "Game/Sample/SampleMover.h"
#include "Game/Sample/SampleRectReporter.h"
#include "Game/Sample/SampleCanvasWatcher.h"
#include "Game/Sample/SampleCanvasPainter.h"
#include "Game/Sample/SampleReversiLevel.h"
#include "Game/Sample/SampleServices.h"
#include "Game/Sample/SampleSound.h"
#include "Game/Sample/SampleSwatches.h"
#include "Game/Sample/SampleContactReporter.h"
#include "Game/Sample/SampleNetworkCrate.h"
#include "Game/Sample/SampleNetworkReporter.h"
#include "Game/Sample/SampleTapTarget.h"
#include "Game/Sample/SampleUITitle.h"
#include "Game/Sample/SampleBoxWatcher.h"
#include "Game/Sample/SampleWalker.h"
#include "Game/Sample/SampleDriver.h"
#include "Game/Sample/SampleSoundOrbit.h"
#include "Game/Reversi/RegisterReversi.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Game/World/RegisterWorld.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Services/Services.h"
#include "Kits/TweenKit/TransformTweenProperties.h"
#include "Kits/TweenKit/TweenDriver.h"

void RegisterSample()
{
    Sample::LinkSampleMover();
    Sample::LinkSampleDoorSlider();
    Sample::LinkSampleInputReactor();
    Sample::LinkSampleReversiLevel();
    Sample::LinkSampleKits();
    Sample::LinkSampleServices();
    Sample::LinkSampleGui();
    Sample::LinkSampleSound();
    Sample::LinkSampleCameraView();
    Sample::LinkSampleBundles();
    Sample::LinkSampleEffectWatcher();
    Sample::LinkSampleBurstPlayer();
    Sample::LinkSampleWaveConductor();
    Sample::LinkSampleBoneTurner();
    Sample::LinkSampleTileFlipper();
    Sample::LinkSampleRectReporter();
    Sample::LinkSampleCanvasWatcher();
    Sample::LinkSampleMeshMaker();
    Sample::LinkSampleTextMaker();
    Sample::LinkSampleTerrainMaker();
    Sample::LinkSampleTapTarget();
    Sample::LinkSampleContactReporter();
    Sample::LinkSampleNetworkReporter();
    Sample::LinkSampleNetworkCrate();
    Sample::LinkSampleSwatches();
    Sample::LinkSampleLayoutList();
    Sample::LinkSampleImageGallery();
    Sample::LinkSampleCanvasPainter();
    Sample::LinkSampleUITitle();
    Sample::LinkSampleControlPanel();
    Sample::LinkSampleInputPanel();
    Sample::LinkSampleImageEffect();
    Sample::LinkSampleBoxWatcher();
    Sample::LinkSampleWalker();
    Sample::LinkSampleDriver();
    Sample::LinkSampleSoundOrbit();
    // The game's own classes: its state and save file first.
    Game::LinkGameShellClasses();
    // The world map's classes.
    Game::RegisterWorld();
    // The Reversi scene's components.
    RegisterReversi();
    // The script kits the game's code calls.
    Json::LinkJsonClasses();
    Kits::LinkPrefsClasses();
    Kits::RegisterTweenKit();
    RegisterGuiKit();
    // The outside services' stand-ins answer through the player's frames.
    Kits::RegisterServices();
    // The application plays frames, so tweens get a behaviour that steps them.
    Kits::SetTweenDriverAvailableFunction([] { return true; });
}
