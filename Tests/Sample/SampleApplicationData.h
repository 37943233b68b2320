#pragma once
// The sample application's "mainData": the settings managers, the script manager naming the
// script assemblies, the two sample scripts, and scene 0: "Main Camera" (tagged "MainCamera",
// at (0, 1, -10) looking along z), "Sun" (a directional light tilted 45 degrees down; with
// effects it casts hard shadows, and "Spot", a spot light over the floor, casts them too; "Post"
// is a cube on the floor in front of the movers, whose shadows the frame shows), "Mover 0" ... "Mover N-1" (a transform at (0, i, 0) and the
// Sample.Mover script) and "Input" (the Sample.InputReactor script); the text resources
// (Reversi's levels) as text assets that the resource manager lists by path; "Sample Ramp", a
// mip-mapped 6 x 4 RGB24 texture the scene's load uploads to the device, "Sample Blocks", an
// 8 x 8 PVRTC texture of one colour the device decodes in software as it uploads it, and
// "Sample Walk", a compressed animation clip whose constant the clip builder compiles (kept in
// one block when read), "Sample Avatar" (a humanoid avatar) and "Sample Controller" (an animator
// controller whose clip list names "Sample Walk"), "Walker", whose Animator plays that controller
// over that avatar on a hips and spine below it, and "Waver", a cube whose legacy Animation
// component loops the legacy clip "Sample Wave" (position, rotation and its material's red);
// with effects its Sample.WaveConductor script holds the wave through the scripts' Animation.
// "Flip Tile" (with the movers) is an Animator playing "Tile Controller" ("Rest",
// then "Flip" when its Sample.TileFlipper script triggers it in its 30th update), which turns
// its child "Tile" a quarter turn; with effects the tile shows as a flat bar.
// With bodies, the scene also holds 2D rigid bodies that fall (kSampleFallingBodies) and 3D
// boxes that drop onto a floor and one that falls freely (kSamplePhysicsBoxes); with effects too,
// a cloth flag on a pole (SampleClothData.h). With
// effects, it holds "Sparks", a looping particle system that plays when the scene wakes, with
// the script that tints it, plays it and asks whether it is alive; "Streaks", which bounce off
// "Streaks Ceiling" and splash a burst of "Streak Splash" at each bounce; and "Chunks", which no
// camera that does not see them simulates; "Burst", a one-shot effect its script plays and
// destroys when it is over; and "Embers", a stream of the older emitter, animator
// and renderer components left of the movers. With
// sound, it holds "Ears" (an audio listener at the origin) and "Music" (an audio source looping
// "Sample Music" from its awakening, with the Sample.SoundPlayer script that plays the resource
// "Sounds/Tap" once on each touch that begins and listens in as a script filter, and a
// distortion filter at level 0, which leaves the sound as it is; SampleSoundData.h), and "Hall"
// (a reverb zone far from the listener, so the mix carries none of its reverb), and "Camera View",
// whose Sample.CameraView script plays the device's first camera as a camera texture on a small
// quad by the screen's right edge.
// With effects, it also holds the scene's occlusion data: its settings with two rooms joined by
// "Sample Portal", and an area; "Lamp 0" and "Lamp 1", two point lights off until the P key;
// "Stage Light", a warm spot light whose cone lights the floor in front of the movers; its
// lightmap settings naming "Sample Light Probes", eight probes around the movers, whose mesh
// renderers use them; a trail behind "Mover 0"; "Mesh Maker", whose
// Sample.MeshMaker script makes two quads with their meshes, materials and a texture in code;
// "Text Maker", whose Sample.TextMaker script lays a line out into a mesh with the built-in font;
// "Text Mesh", a text mesh showing kSampleTextMeshText in the built-in font;
// "Sprite" (a sprite renderer showing
// "Sample Sprite", cut from "Sample Ramp"); "Wind" (a directional wind zone); on "Main Camera"
// the Sample.ImageEffect script, disabled until the input script's E key; and the glows of
// SampleGlowData.h: a projector onto the floor, two halos and a lens flare the camera's flare
// layer sees.
// With the kits, it holds a UI rectangle: "Rect Root" (a rect transform 400 x 300 about its
// centre) and in it "Rect Panel" (anchored over the middle half of the width and the whole height,
// 20 narrower, pivot top left), whose Sample.RectReporter script logs its rect when it starts;
// and "UI Canvas", a screen-overlay canvas whose Sample.CanvasWatcher script logs the root
// rectangle the canvas gives it and each raising of Canvas.willRenderCanvases, with "Swatches" in its
// top-right corner (the Sample.Swatches graphic: three coloured squares) and "Layout List" at its
// left edge (the Sample.LayoutList panel, which builds a laid-out column and a screen-size scaler
// for the canvas when it wakes) and "Image Gallery" at its bottom (the Sample.ImageGallery panel:
// the "sample ui frame" sprite sliced, tiled and radially filled, and a mask window clipping a
// child that slides in) and "UI Title" near its top (the Sample.UITitle text, outlined and
// shadowed, over a backdrop raw image showing the middle of "sample raw image") and "Control Panel"
// in its bottom-left corner (the Sample.ControlPanel panel: a button, a check box, a slider and a
// scrolling list with its scroll bar, each logging what it reports) and "Input Panel" right of
// its centre (the Sample.InputPanel panel with a name field that edits through the on-screen
// keyboard) and "Canvas Painter" below the swatches (the Sample.CanvasPainter script, which feeds
// canvas renderers their vertices itself: overlapping coloured and textured quads, a mask
// clipping its child, and a quad in "UI Nested", a canvas sorting on its own); and "Tap Target", a
// texture element without a texture in the middle of the screen, found through a GUI layer on
// "Main Camera", whose Sample.TapTarget script logs the mouse messages of a tap on it (the build
// settings then say scripts use mouse messages); and "Tile Left" and "Tile Right", box colliders
// with the same script, which the pointer's 3D ray query finds; and "Board Camera", an
// orthographic camera over a grid of 2D box tiles ("Board c r") whose Sample.TapTarget scripts
// hear taps through the 2D ray intersection.
// The sample tests that run a part of the sample build these scenes in code; the sample
// application itself is text in Data/Sample, built by the content builder.
#include "Game/Sample/RegisterSample.h"
#include "Game/Sample/SampleImageGallery.h"
#include "Game/Sample/SampleBundles.h"
#include "Game/Sample/SampleCanvasPainter.h"
#include "Game/Sample/SampleSwatches.h"
#include "Game/Sample/SampleUITitle.h"
#include "UI/UIAssembly.h"
#include "Game/Shell/CsvTable.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Modules/Animation/Animation.h"
#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"
#include "Modules/Animator/Kinetra/StateMachine.h"
#include "Modules/Audio/AudioDistortionFilter.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioReverbZone.h"
#include "Modules/Audio/AudioSource.h"
#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/CharacterController.h"
#include "Modules/Physics/HingeJoint.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/DistanceJoint2D.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/SliderJoint2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Renderers/WindZone.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Camera/LightProbeFixture.h"
#include "Tools/Fixtures/TwoRoomOcclusion.h"
#include "Tools/Fixtures/PlayerStartupData.h"
#include "Tools/Fixtures/SampleScriptRuntime.h"
#include "Tests/Sample/SampleClothData.h"
#include "Tests/Sample/SampleGlowData.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tests/Sample/SampleSoundData.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

constexpr const char* kSampleScriptAssembly = "Assembly-CSharp.dll";
constexpr const char* kSampleScriptNamespace = "Sample";

// Names a behaviour's script asset without the script runtime (SetScript would look for the
// class and warn that it is missing): every null reference becomes the script.
struct SampleScriptReference : GenerateIDFunctor
{
    explicit SampleScriptReference(int32_t script) : scriptID(script) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID == 0 ? scriptID : instanceID; }
    int32_t scriptID;
};

// A resource path (no extension, as scripts name it) and its text.
using SampleTextResource = std::pair<std::string, std::string>;

// The falling bodies of the sample scene: a parent body, a plain transform under it and a body
// under that; a body tilted 30 degrees about x with linear drag; a body that starts asleep. Each
// is (name, parent index or -1, local position, tilt about x in degrees, linear drag, body,
// starts asleep).
struct SampleFallingBody
{
    const char* name;
    int32_t parent;
    Vector3f localPosition;
    float tiltDegrees;
    float linearDrag;
    bool hasBody;
    bool startsAsleep;
};

inline constexpr SampleFallingBody kSampleFallingBodies[] = {
    {"Body Parent", -1, Vector3f(0.0f, 10.0f, 0.0f), 0.0f, 0.0f, true, false},
    {"Body Middle", 0, Vector3f(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, false, false},
    {"Body Child", 1, Vector3f(1.0f, 1.0f, 0.0f), 0.0f, 0.0f, true, false},
    {"Body Tilted", -1, Vector3f(-4.0f, 20.0f, 0.0f), 30.0f, 0.5f, true, false},
    {"Body Asleep", -1, Vector3f(4.0f, 5.0f, 0.0f), 0.0f, 0.0f, true, true},
};

// What the scene's text mesh shows.
inline constexpr const char* kSampleTextMeshText = "Kesto";

// The 3D bodies of the sample scene, far to the right of everything the cameras see: five unit
// boxes with rigidbodies dropped onto "Physics Floor" (a static box collider 20 x 1 x 20 whose
// top is at y 0), the third and fifth turned about z (30 and 40 degrees) so that they land on an edge and tip over,
// and "Physics Free", a box with nothing below it that falls freely. Each carries the
// Sample.BoxWatcher script. Their instance IDs lie in kSamplePhysicsFirstID and below.
struct SamplePhysicsBox
{
    const char* name;
    Vector3f position;
    float turnDegrees;
};

inline constexpr Vector3f kSamplePhysicsFloorCenter(200.0f, -0.5f, 0.0f);
inline constexpr Vector3f kSamplePhysicsFloorSize(20.0f, 1.0f, 20.0f);
inline constexpr SamplePhysicsBox kSamplePhysicsBoxes[] = {
    {"Physics Box 0", Vector3f(196.0f, 1.0f, 0.0f), 0.0f},
    {"Physics Box 1", Vector3f(198.0f, 3.0f, 0.5f), 0.0f},
    {"Physics Box 2", Vector3f(200.0f, 5.0f, 0.0f), 30.0f},
    {"Physics Box 3", Vector3f(202.0f, 7.0f, -0.5f), 0.0f},
    {"Physics Box 4", Vector3f(204.0f, 9.0f, 0.0f), 40.0f},
    {"Physics Free", Vector3f(240.0f, 100.0f, 0.0f), 0.0f},
};
inline constexpr int32_t kSamplePhysicsScriptID = -116001;
inline constexpr int32_t kSamplePhysicsFirstID = -116101;

// Beside them: "Physics Walker", a character controller on the floor whose Sample.Walker script
// moves it along x each fixed step and logs its flags and what it touches; and "Physics Hinged",
// a body on a hinge about z to the world, kSampleHingeArm to the left of it, watched by the box
// script. Their instance IDs count down from kSampleMotionFirstID.
inline constexpr Vector3f kSampleWalkerStart(195.0f, 1.2f, 5.0f);
inline constexpr Vector3f kSampleHingedStart(250.0f, 5.0f, 0.0f);
inline constexpr float kSampleHingeArm = 1.0f;
inline constexpr int32_t kSampleWalkerScriptID = -131001;
inline constexpr int32_t kSampleMotionFirstID = -131003;

// Beside the falling bodies, far to the right of them: "Contact Ground", a static 2D box
// kSampleContactGroundSize wide, and "Contact Box", a unit box on a rigid body resting on it from
// the first step, whose Sample.ContactReporter script logs the collision messages it receives; and
// "Pendulum", a rigid body hung on a hinge from the world point kSamplePendulumPivot one unit to
// its left, so that it swings down from level; "Weight", a rigid body on a rod of
// kSampleWeightRodLength to the world point kSampleWeightAnchor; and "Slider", a rigid body on a
// slider along x to the world point it starts on, whose motor drives the joint's translation at
// kSampleSliderSpeedDegrees up to kSampleSliderUpper (the body itself moves back along x).
inline const Vector3f kSampleContactGroundPosition(200.0f, 0.0f, 0.0f);
inline const Vector2f kSampleWeightAnchor(220.0f, 5.0f);
inline constexpr float kSampleWeightRodLength = 2.0f;
inline const Vector3f kSampleWeightPosition(221.2f, 3.4f, 0.0f);
inline const Vector3f kSampleSliderPosition(230.0f, 5.0f, 0.0f);
inline constexpr float kSampleSliderSpeedDegrees = 90.0f;
inline constexpr float kSampleSliderUpper = 0.05f;
inline const Vector2f kSampleContactGroundSize(4.0f, 1.0f);
inline const Vector3f kSampleContactBoxPosition(200.0f, 1.01f, 0.0f);
inline const Vector2f kSamplePendulumPivot(210.0f, 5.0f);
// The sample's own explicit instance IDs of these objects count down from here.
inline constexpr int32_t kSampleContactFirstID = -130001;

// The board of 2D box tiles the kits' scene holds, kSampleBoardSide a side, one unit apart, around
// kSampleBoardCenter on layer kSampleBoardLayer, under an orthographic camera that shows
// kSampleBoardOrthographicSize units above and below the centre.
inline constexpr int32_t kSampleBoardSide = 3;
inline constexpr uint32_t kSampleBoardLayer = 10;
inline constexpr float kSampleBoardOrthographicSize = 2.0f;
inline const Vector2f kSampleBoardCenter(100.0f, 0.0f);

inline Vector3f SampleBoardTilePosition(int32_t column, int32_t row)
{
    const float middle = static_cast<float>(kSampleBoardSide - 1) * 0.5f;
    return Vector3f(kSampleBoardCenter.x + static_cast<float>(column) - middle,
                    kSampleBoardCenter.y + static_cast<float>(row) - middle, 0.0f);
}

// The localisation table of the sample's game objects: the tokens the game shell reads at start
// and for its reminder, in the five languages, written by the game's table writer.
constexpr const char* kSampleLocalisationTablePath = "Localisation/csv141022";
// The tiles' box colliders: at the camera's height, as far out as a quarter of a 4:3 screen's
// width reaches at their distance under the camera's 60 degrees.
inline constexpr float kSampleTileOffsetX = 3.849f;
inline constexpr Vector3f kSampleTileSize = Vector3f(1.5f, 1.5f, 0.2f);
// The side of the checker the floor and the movers are textured with, in texels (2 x 2 squares).
constexpr int kSampleCheckerSize = 8;
// "Dawn", the cube of the sample's procedural material: its objects' instance IDs (counting down
// by two), the package UID of its gradient output, where it stands and how often its time moves.
inline constexpr int32_t kSampleDawnFirstID = -59000;
inline constexpr uint32_t kSampleDawnOutput = 510;
inline const Vector3f kSampleDawnPosition(-0.3f, 1.15f, -7.2f);
inline constexpr int32_t kSampleDawnUpdateRate = 1000;
// Where the Waver's cube starts, near the camera and right of the movers, and how long its clip runs.
inline const Vector3f kSampleWaverPosition(1.8f, 0.4f, -6.0f);
// The Waver's script and its behaviour.
constexpr int32_t kSampleWaveConductorScriptID = -112001;
constexpr int32_t kSampleWaveConductorID = -112003;
inline constexpr float kSampleWavePeriod = 0.2f;
// The animated tile: where it stands, the first of its identities, its transition and its flip.
inline const Vector3f kSampleFlipTilePosition(-2.9f, 1.6f, -6.0f);
inline constexpr int32_t kSampleFlipTileFirstID = -126001;
inline constexpr float kSampleFlipTransition = 0.2f;
inline constexpr float kSampleFlipDuration = 0.5f;

inline std::string SampleLocalisationTable()
{
    return Game::WriteCsvTable({
        {"TOKEN", "English", "Spanish", "French", "German", "Italian"},
        {"TOKENthank", "Thank you", "Gracias", "Merci", "Danke", "Grazie"},
        {"NOTEtwo", "Your world misses you, come back!", "Tu mundo te echa de menos, ¡vuelve!",
         "Votre monde vous attend, revenez !", "Deine Welt vermisst dich, komm zurück!", "Il tuo mondo ti aspetta, torna!"},
    }) + "\n";
}

// With execution orders, mover i runs Sample.Mover through a script asset of its own with order
// moverOrders[i]. With kits, the scene also holds "Kits" (the Sample.KitsDemo script, which uses
// the JSON reader, the save file and a tween), "Services" (the Sample.ServicesDemo script, which
// calls every outside service's stand-in), "Gui" (the Sample.GuiDemo script, which builds a GUI
// with one button over the whole screen) and "GameManager" (the game's state, which loads the save
// file when it wakes and saves it at pause and quit). With the bundle, the scene also holds
// "Bundles" (the Sample.BundleDemo script, which loads the crate prefab from the asset bundle the
// application keeps beside its data, WriteCrateBundle with the script; with a bundle cache version
// other than 0 it downloads for the download cache at that version).
// The sample sky: faces +z, -z, +x, -x, +y, -y, each a pass of one colour, bright towards the top.
inline std::string SampleSkyShaderText()
{
    const char* const faces[6] = {"0.45,0.65,0.9,1", "0.4,0.55,0.8,1", "0.5,0.7,0.9,1",
                                  "0.5,0.7,0.9,1",   "0.7,0.85,1,1",   "0.3,0.35,0.4,1"};
    std::string text = "Shader \"Sample/Sky\" { SubShader { Tags { \"Queue\"=\"Background\" } ";
    for (const char* face : faces)
        text += std::string("Pass { ZWrite Off Cull Off Fog { Mode Off } Color (") + face + ") } ";
    return text + "} }";
}

// The sample's particle shader: vertex colour times the texture, alpha blended, unlit. With the
// keyword "PARTICLE_SHEET_BLEND" the texture is the particle's sheet tile blended toward the next
// tile (its corner and the blend fraction come in the tangent); a device without the programs
// draws the tile alone through the second subshader.
inline std::string SampleParticleShaderText()
{
    const auto program = [](bool gles3, bool blendTiles) {
        const std::string attribute = gles3 ? "in " : "attribute ";
        const std::string vertexOut = gles3 ? "out " : "varying ";
        const std::string fragmentIn = gles3 ? "in " : "varying ";
        const std::string sample = gles3 ? "texture(" : "texture2D(";
        const std::string tile = blendTiles ? "mix(" + sample + "_MainTex, xlv_TEXCOORD0.xy), " + sample +
                                                  "_MainTex, xlv_TEXCOORD0.zw), xlv_BLEND)"
                                            : sample + "_MainTex, xlv_TEXCOORD0.xy)";
        return std::string(gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n") + "#ifdef VERTEX\n" + attribute +
               "highp vec4 _glesVertex;\n" + attribute + "lowp vec4 _glesColor;\n" + attribute +
               "mediump vec4 _glesMultiTexCoord0;\n" + attribute +
               "mediump vec4 _glesTANGENT;\n"
               "uniform highp mat4 glstate_matrix_mvp;\n" +
               vertexOut + "lowp vec4 xlv_COLOR;\n" + vertexOut + "mediump vec4 xlv_TEXCOORD0;\n" + vertexOut +
               "mediump float xlv_BLEND;\n"
               "void main() {\n"
               "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
               "    xlv_COLOR = _glesColor;\n"
               "    xlv_TEXCOORD0 = vec4(_glesMultiTexCoord0.xy, _glesTANGENT.xy);\n"
               "    xlv_BLEND = _glesTANGENT.z;\n"
               "}\n"
               "#endif\n"
               "#ifdef FRAGMENT\n" +
               (gles3 ? "out mediump vec4 _glesFragData_0;\n" : "") + "uniform lowp sampler2D _MainTex;\n" +
               fragmentIn + "lowp vec4 xlv_COLOR;\n" + fragmentIn + "mediump vec4 xlv_TEXCOORD0;\n" + fragmentIn +
               "mediump float xlv_BLEND;\n"
               "void main() {\n    " +
               (gles3 ? "_glesFragData_0" : "gl_FragColor") + " = " + tile +
               " * xlv_COLOR;\n"
               "}\n"
               "#endif\n";
    };
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text)
        {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return out + "\"";
    };
    std::string programs;
    for (const bool blendTiles : {false, true})
    {
        const std::string keywords = blendTiles ? "Keywords { \"PARTICLE_SHEET_BLEND\" } " : "";
        programs += "SubProgram \"gles\" " + keywords + quoted(program(false, blendTiles)) + " SubProgram \"gles3\" " +
                    keywords + quoted(program(true, blendTiles)) + " ";
    }
    const std::string state = "Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Off Lighting Off Fog { Mode Off } ";
    return "Shader \"Sample/Particle\" { Properties { _MainTex (\"Particle Texture\", 2D) = \"white\" {} } "
           "SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { " +
           state + "Program \"vp\" { " + programs +
           "} } } "
           "SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { " +
           state +
           "BindChannels { Bind \"Color\", color Bind \"Vertex\", vertex "
           "Bind \"TexCoord\", texcoord } SetTexture [_MainTex] { combine texture * primary } } } }";
}

// "Sample Soft Dot": a 32 x 32 sheet of 2 x 2 tiles, each a white dot fading out towards its
// edge, larger from tile to tile.
inline std::unique_ptr<Texture2D> MakeSampleSoftDotTexture()
{
    constexpr int kSize = 32;
    constexpr int kTile = kSize / 2;
    auto texture = std::make_unique<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
    texture->SetName("Sample Soft Dot");
    texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1, 0);
    texture->SetFilterMode(1);
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            // Rows run from the top of the sheet down; the texture's first row is its bottom.
            const int tile = (x / kTile) + 2 * (1 - y / kTile);
            const float radius = 0.45f + 0.15f * static_cast<float>(tile);
            const float dx = (static_cast<float>(x % kTile) + 0.5f) / kTile * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y % kTile) + 0.5f) / kTile * 2.0f - 1.0f;
            const float fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / radius);
            uint8_t* pixel = texture->GetRawImageData() + (y * kSize + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<uint8_t>(std::min(255.0f, 255.0f * fall * fall * 1.5f + 0.5f));
        }
    }
    return texture;
}

// Every script asset of the sample is named after its class.
inline void SetUpSampleScript(MonoScript& script, int32_t instanceID, const char* className,
                              const char* nameSpace = kSampleScriptNamespace)
{
    script.SetInstanceID(instanceID);
    script.Init(std::string(), className, nameSpace, kSampleScriptAssembly, false);
    script.SetName(className);
}

inline std::vector<uint8_t> WriteSampleScriptsMainData(int32_t moverCount,
                                                       const std::vector<SampleTextResource>& texts = {},
                                                       const std::vector<int32_t>& moverOrders = {},
                                                       bool withKits = false, bool withBodies = false,
                                                       bool withEffects = false, bool withSound = false,
                                                       bool withBundle = false, int32_t bundleCacheVersion = 0)
{
    SerializedFileWriter writer;
    SampleApplicationSettings settings(writer);
    // The kits' scene has a tap target that scripts hear through the mouse messages.
    settings.build.usesOnMouseEvents = withKits;
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    MonoScript mover(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript reactor(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript reversi(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript kits(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript services(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript gui(kMemBaseObject, ObjectCreationMode::Default);
    scripts.SetInstanceID(-2013);
    SetUpSampleScript(mover, -2015, "Mover");
    SetUpSampleScript(reactor, -2017, "InputReactor");
    SetUpSampleScript(reversi, -2021, "ReversiLevelReader");
    SetUpSampleScript(kits, -2023, "KitsDemo");
    SetUpSampleScript(services, -2025, "ServicesDemo");
    SetUpSampleScript(gui, -2027, "GuiDemo");
    MonoScript bundles(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(bundles, -2041, "BundleDemo");
    MonoScript gameState(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(gameState, -2029, "GameManager", "");
    // The game's persistent service objects beside the game state: the localisation table on the
    // game state's object, the reminder, the push client's start and the advert pacing.
    MonoScript localisation(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript notifications(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript push(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript adverts(kMemBaseObject, ObjectCreationMode::Default);
    int32_t gameScriptID = -2031;
    for (auto [script, className] : {std::pair{&localisation, "CSVReader"}, std::pair{&notifications, "NotificationsManager"},
                                     std::pair{&push, "PushHandler"}, std::pair{&adverts, "ChartboostHandler"}})
    {
        SetUpSampleScript(*script, gameScriptID, className, "");
        gameScriptID -= 2;
    }
    // The manager lists every script asset of the build, as real data does; the scripts are read
    // later than the manager's awakening, so their classes are found in the opened assemblies.
    // The UI's assembly is one of the build's, so that a UI component a script adds finds the
    // script asset made for its class the first time instead of making one on every add.
    scripts.GetAssemblyNames() = {"KestoEngine.dll", kSampleScriptAssembly, KestoEngine::UI::kUIAssembly};
    // With a running runtime the manager knows the engine's classes, so that the behaviours below
    // are written with their scripts' fields (the manager is the process's own from its making).
    if (lintra::IsInitialized())
        scripts.Awaken(AwakeMode::ManagerFromCode);
    scripts.GetScripts() = {PPtr<MonoScript>(mover.GetInstanceID()), PPtr<MonoScript>(reactor.GetInstanceID()),
                            PPtr<MonoScript>(reversi.GetInstanceID())};
    if (withKits)
    {
        scripts.GetScripts().insert(PPtr<MonoScript>(kits.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(services.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(gui.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(gameState.GetInstanceID()));
        for (const MonoScript* script : {&localisation, &notifications, &push, &adverts})
            scripts.GetScripts().insert(PPtr<MonoScript>(script->GetInstanceID()));
    }
    MonoScript soundPlayer(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(soundPlayer, -2045, "SoundPlayer");
    MonoScript cameraView(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(cameraView, kSampleCameraViewFirstID, "CameraView");
    if (withSound)
    {
        scripts.GetScripts().insert(PPtr<MonoScript>(soundPlayer.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(cameraView.GetInstanceID()));
    }
    if (withBundle)
        scripts.GetScripts().insert(PPtr<MonoScript>(bundles.GetInstanceID()));
    // The effect's script plays it and asks whether it is alive.
    MonoScript effectWatcher(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(effectWatcher, -2051, "EffectWatcher");
    // The burst's script plays it once and destroys it when it is over.
    MonoScript burstPlayer(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(burstPlayer, -106001, "BurstPlayer");
    // The skinned arm's upper bone turns through its script.
    MonoScript boneTurner(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(boneTurner, -2053, "BoneTurner");
    MonoScript rectReporter(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(rectReporter, -2055, "RectReporter");
    MonoScript canvasWatcher(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(canvasWatcher, -2059, "CanvasWatcher");
    MonoScript tapTarget(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(tapTarget, -2061, "TapTarget");
    MonoScript contactReporter(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(contactReporter, kSampleContactFirstID, "ContactReporter");
    if (withBodies)
        scripts.GetScripts().insert(PPtr<MonoScript>(contactReporter.GetInstanceID()));
    MonoScript swatches(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(swatches, -2065, "Swatches");
    MonoScript layoutList(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(layoutList, -98009, "LayoutList");
    MonoScript boxWatcher(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(boxWatcher, kSamplePhysicsScriptID, "BoxWatcher");
    MonoScript walkerScript(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(walkerScript, kSampleWalkerScriptID, "Walker");
    if (withBodies)
        scripts.GetScripts().insert(PPtr<MonoScript>(walkerScript.GetInstanceID()));
    if (withBodies)
        scripts.GetScripts().insert(PPtr<MonoScript>(boxWatcher.GetInstanceID()));
    MonoScript imageGallery(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(imageGallery, -99021, "ImageGallery");
    MonoScript uiTitle(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(uiTitle, -100001, "UITitle");
    MonoScript controlPanel(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(controlPanel, -102009, "ControlPanel");
    MonoScript inputPanel(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(inputPanel, -103001, "InputPanel");
    MonoScript canvasPainter(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(canvasPainter, -96001, "CanvasPainter");
    if (withKits)
    {
        scripts.GetScripts().insert(PPtr<MonoScript>(swatches.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(layoutList.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(imageGallery.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(uiTitle.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(controlPanel.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(inputPanel.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(canvasPainter.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(rectReporter.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(canvasWatcher.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(tapTarget.GetInstanceID()));
    }
    // The script that makes two quads with their materials and a texture in code.
    MonoScript meshMaker(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(meshMaker, -2057, "MeshMaker");
    // The script that lays a line of text out into a mesh with the built-in font.
    MonoScript textMaker(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(textMaker, -2063, "TextMaker");
    // The camera's image effect, which the scene keeps disabled until the E key.
    MonoScript imageEffect(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(imageEffect, -2067, "ImageEffect");
    // The Waver's script finds its legacy wave by name and reports on it.
    MonoScript waveConductor(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(waveConductor, kSampleWaveConductorScriptID, "WaveConductor");
    if (withEffects)
    {
        scripts.GetScripts().insert(PPtr<MonoScript>(waveConductor.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(imageEffect.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(effectWatcher.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(burstPlayer.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(boneTurner.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(meshMaker.GetInstanceID()));
        scripts.GetScripts().insert(PPtr<MonoScript>(textMaker.GetInstanceID()));
    }
    std::vector<std::unique_ptr<MonoScript>> orderedMovers;
    int32_t scriptID = -2101;
    for (const int32_t order : moverOrders)
    {
        auto script = std::make_unique<MonoScript>(kMemBaseObject, ObjectCreationMode::Default);
        SetUpSampleScript(*script, scriptID, "Mover");
        scriptID -= 2;
        script->SetExecutionOrder(order);
        scripts.GetScripts().insert(PPtr<MonoScript>(script->GetInstanceID()));
        orderedMovers.push_back(std::move(script));
    }
    // The animated tile's flip script, in every scene with movers (the one without them is the
    // quiet scene, whose warm frames log nothing).
    const bool withFlipTile = moverCount > 0;
    MonoScript tileFlipper(kMemBaseObject, ObjectCreationMode::Default);
    SetUpSampleScript(tileFlipper, kSampleFlipTileFirstID, "TileFlipper");
    if (withFlipTile)
        scripts.GetScripts().insert(PPtr<MonoScript>(tileFlipper.GetInstanceID()));
    writer.AddObject(7, scripts);
    writer.AddObject(8, mover);
    writer.AddObject(9, reactor);
    int32_t orderedPathID = 1000;
    for (const std::unique_ptr<MonoScript>& script : orderedMovers)
        writer.AddObject(orderedPathID++, *script);

    std::vector<std::unique_ptr<Object>> made;
    int32_t standInID = -7001;
    int32_t pathID = 11;
    writer.AddObject(10, reversi);
    if (withBundle)
        writer.AddObject(1900, bundles);
    if (withKits)
    {
        writer.AddObject(pathID++, kits);
        writer.AddObject(pathID++, services);
        writer.AddObject(pathID++, gui);
        writer.AddObject(pathID++, gameState);
        for (MonoScript* script : {&localisation, &notifications, &push, &adverts})
            writer.AddObject(pathID++, *script);
    }
    // With effects the scene shows meshes: a cube on every mover and a floor (a plane) below
    // them, each object with a mesh filter and a mesh renderer.
    std::vector<std::unique_ptr<Mesh>> meshes;
    auto addMesh = [&](const char* shape, const char* name) -> const Mesh* {
        if (!withEffects)
            return nullptr;
        auto mesh = std::make_unique<Mesh>(kMemBaseObject, ObjectCreationMode::Default);
        MeshGeometry geometry;
        MakeBuiltinMeshGeometry(shape, geometry);
        AssignMeshGeometry(*mesh, geometry);
        mesh->SetName(name);
        mesh->SetInstanceID(standInID);
        standInID -= 2;
        mesh->SetPersistent(true);
        writer.AddObject(pathID++, *mesh);
        meshes.push_back(std::move(mesh));
        return meshes.back().get();
    };
    const Mesh* moverMesh = addMesh("Cube.fbx", "Sample Cube");
    const Mesh* floorMesh = addMesh("Plane.fbx", "Sample Floor");
    // The floor and the movers draw with "Sample Diffuse": the named "Diffuse" shader with
    // "Sample Checker", an 8 x 8 checker of two greys, as its main texture.
    std::unique_ptr<Texture2D> checker;
    std::unique_ptr<Material> diffuse;
    if (withEffects)
    {
        Object* diffuseShader = nullptr;
        for (const auto& object : settings.others)
            if (object->GetClassID() == Shader::kClassID && object->GetName() == std::string("Diffuse"))
                diffuseShader = object.get();
        checker = std::make_unique<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
        checker->SetInstanceID(standInID);
        standInID -= 2;
        checker->SetName("Sample Checker");
        checker->InitTexture(kSampleCheckerSize, kSampleCheckerSize, kTexFormatRGB24, Texture2D::kMipMapFlag, 1, 0);
        checker->SetFilterMode(0);
        for (int i = 0; i < kSampleCheckerSize * kSampleCheckerSize; ++i)
        {
            const bool light = ((i % kSampleCheckerSize) / 2 + (i / kSampleCheckerSize) / 2) % 2 == 0;
            uint8_t* pixel = checker->GetRawImageData() + i * 3;
            pixel[0] = light ? 200 : 70;
            pixel[1] = light ? 190 : 90;
            pixel[2] = light ? 170 : 120;
        }
        checker->RebuildMipMap();
        diffuse = std::make_unique<Material>(kMemBaseObject, ObjectCreationMode::Default);
        diffuse->Reset();
        diffuse->SetInstanceID(standInID);
        standInID -= 2;
        diffuse->SetName("Sample Diffuse");
        diffuse->SetShader(static_cast<Shader*>(diffuseShader));
        diffuse->SetTexture(FastPropertyName::FromString("_MainTex"), checker.get());
        diffuse->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        for (Object* object : std::initializer_list<Object*>{checker.get(), diffuse.get()})
        {
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
    }
    // The filter and renderer that show a mesh on a game object about to be written.
    auto addMeshComponents = [&](GameObject& gameObject, const Mesh& mesh, std::vector<Object*>& objects) {
        auto filter = std::make_unique<MeshFilter>(kMemBaseObject, ObjectCreationMode::Default);
        auto renderer = std::make_unique<MeshRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        filter->SetSharedMesh(PPtr<Mesh>(&mesh));
        renderer->Reset();
        // With effects the scene has light probes, and its meshes are lit by them.
        renderer->SetUseLightProbes(withEffects);
        if (diffuse != nullptr)
        {
            renderer->SetMaterialCount(1);
            renderer->SetMaterialPPtr(0, PPtr<Material>(diffuse.get()));
        }
        gameObject.AddComponentEntry(filter.get());
        gameObject.AddComponentEntry(renderer.get());
        objects.push_back(filter.get());
        objects.push_back(renderer.get());
        made.push_back(std::move(filter));
        made.push_back(std::move(renderer));
    };

    // A game object with a behaviour of each script, in order (and a mesh when given).
    auto addScriptedWith = [&](const std::string& name, std::vector<const MonoScript*> behaviourScripts,
                               const Vector3f& position, const Mesh* shownMesh = nullptr, bool trailed = false) {
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        std::vector<Object*> objects = {gameObject.get(), transform.get()};
        gameObject->SetName(name.c_str());
        gameObject->AddComponentEntry(transform.get());
        std::vector<std::unique_ptr<MonoBehaviour>> behaviours;
        for (const MonoScript* script : behaviourScripts)
        {
            auto behaviour = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            // Before the behaviour joins its game object every reference it holds is null; the
            // game object's is set again when it joins.
            SampleScriptReference reference(script->GetInstanceID());
            PPtrRemapper remapper(kTransferNoFlags, true, reference);
            behaviour->VirtualTransferRemap(remapper);
            // The player reads the script's own fields after the native ones, so the behaviour is
            // written with those of a newly constructed instance, as the game's data holds them.
            ScriptingImage image = ScriptingImageOpen(script->GetAssemblyName().c_str());
            ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, script->GetNamespace().c_str(),
                                                                             script->GetScriptClassName().c_str())
                                                    : nullptr;
            if (klass != nullptr)
                behaviour->SetScriptClass(klass);
            if (auto* demo = lintra::As<Sample::BundleDemo>(behaviour->GetInstance()))
                demo->cacheVersion = bundleCacheVersion;
            gameObject->AddComponentEntry(behaviour.get());
            objects.push_back(behaviour.get());
            behaviours.push_back(std::move(behaviour));
        }
        if (shownMesh != nullptr)
            addMeshComponents(*gameObject, *shownMesh, objects);
        if (trailed)
        {
            // A second-long trail, wide at the object and narrowing to nothing, with a point for
            // every frame the object moved.
            auto trail = std::make_unique<TrailRenderer>(kMemBaseObject, ObjectCreationMode::Default);
            trail->Reset();
            trail->SetTime(1.0f);
            trail->SetWidths(0.3f, 0.0f);
            trail->SetMinVertexDistance(0.0f);
            gameObject->AddComponentEntry(trail.get());
            objects.push_back(trail.get());
            made.push_back(std::move(trail));
        }
        transform->Reset();
        transform->SetLocalPosition(position);
        gameObject->SetActive(true);
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        for (Object* object : objects)
            writer.AddObject(pathID++, *object);
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        for (std::unique_ptr<MonoBehaviour>& behaviour : behaviours)
            made.push_back(std::move(behaviour));
    };
    auto addScripted = [&](const std::string& name, const MonoScript& script, const Vector3f& position,
                           const Mesh* shownMesh = nullptr) {
        addScriptedWith(name, {&script}, position, shownMesh);
    };
    // The resource manager among the settings' global managers lists the texts (the writer
    // writes it later, filled); where the settings could not make one, this file has its own.
    ResourceManager* resources = nullptr;
    for (const auto& manager : settings.others)
    {
        if (manager->GetClassID() == ResourceManager::kClassID)
            resources = static_cast<ResourceManager*>(manager.get());
    }
    // With the game's objects, the localisation table they read (a sample of the game's tokens).
    std::vector<SampleTextResource> allTexts = texts;
    if (withKits)
        allTexts.emplace_back(kSampleLocalisationTablePath, SampleLocalisationTable());
    std::unique_ptr<ResourceManager> ownResources;
    if (resources == nullptr && (!allTexts.empty() || withSound))
    {
        ownResources = std::make_unique<ResourceManager>(kMemManager, ObjectCreationMode::Default);
        ownResources->SetInstanceID(-5001);
        resources = ownResources.get();
        writer.AddObject(pathID++, *resources);
    }
    std::vector<std::unique_ptr<TextAsset>> assets;
    int32_t assetID = -6001;
    for (const SampleTextResource& text : allTexts)
    {
        auto asset = std::make_unique<TextAsset>(kMemBaseObject, ObjectCreationMode::Default);
        asset->SetInstanceID(assetID);
        assetID -= 2;
        asset->SetName(text.first.c_str());
        asset->SetScriptText(text.second);
        if (resources != nullptr)
            resources->AddResource(ToLowerASCII(text.first), PPtr<Object>(asset->GetInstanceID()));
        assets.push_back(std::move(asset));
    }
    for (const std::unique_ptr<TextAsset>& asset : assets)
        writer.AddObject(pathID++, *asset);

    GameObject* mainCameraObject = nullptr;
    {
        constexpr uint16_t kMainCameraTag = 5;
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto camera = std::make_unique<Camera>(kMemBaseObject, ObjectCreationMode::Default);
        gameObject->SetName("Main Camera");
        gameObject->SetTag(kMainCameraTag);
        gameObject->AddComponentEntry(transform.get());
        gameObject->AddComponentEntry(camera.get());
        transform->Reset();
        transform->SetLocalPosition(Vector3f(0.0f, 1.0f, -10.0f));
        camera->Reset();
        camera->SetClearFlags(kCameraClearSolidColor);
        std::vector<Object*> objects = {gameObject.get(), transform.get(), camera.get()};
        // With effects the camera shows a sky of six faces, each drawn by a pass of its own.
        std::unique_ptr<Shader> skyShader;
        std::unique_ptr<Material> skyMaterial;
        std::unique_ptr<Skybox> skybox;
        std::unique_ptr<FlareLayer> flareLayer;
        if (withEffects)
        {
            skyShader = std::make_unique<Shader>(kMemBaseObject, ObjectCreationMode::Default);
            skyShader->SetName("Sample Sky");
            skyShader->SetScript(SampleSkyShaderText());
            skyMaterial = std::make_unique<Material>(kMemBaseObject, ObjectCreationMode::Default);
            skyMaterial->Reset();
            skyMaterial->SetName("Sample Sky");
            skybox = std::make_unique<Skybox>(kMemBaseObject, ObjectCreationMode::Default);
            skybox->Reset();
            skybox->SetEnabled(true);
            gameObject->AddComponentEntry(skybox.get());
            camera->SetClearFlags(kCameraClearSkybox);
            // The camera sees the scene's lens flares.
            flareLayer = std::make_unique<FlareLayer>(kMemBaseObject, ObjectCreationMode::Default);
            flareLayer->SetEnabled(true);
            gameObject->AddComponentEntry(flareLayer.get());
            objects.insert(objects.end(), {skybox.get(), skyMaterial.get(), skyShader.get(), flareLayer.get()});
        }
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        if (withEffects)
        {
            skyMaterial->SetShader(skyShader.get());
            skybox->SetMaterial(skyMaterial.get());
        }
        for (Object* object : objects)
            writer.AddObject(pathID++, *object);
        gameObject->SetActive(true);
        mainCameraObject = gameObject.get();
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        made.push_back(std::move(camera));
        if (withEffects)
        {
            made.push_back(std::move(skybox));
            made.push_back(std::move(skyMaterial));
            made.push_back(std::move(skyShader));
            made.push_back(std::move(flareLayer));
        }
    }
    // A light on a game object of its own, casting hard shadows when asked to.
    auto addLight = [&](const char* name, const Vector3f& position, const Quaternionf& rotation, int32_t type,
                        const ColorRGBAf& color, float intensity, int32_t shadows) -> Light& {
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto light = std::make_unique<Light>(kMemBaseObject, ObjectCreationMode::Default);
        gameObject->SetName(name);
        gameObject->AddComponentEntry(transform.get());
        gameObject->AddComponentEntry(light.get());
        transform->Reset();
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(rotation);
        light->Reset();
        light->SetType(type);
        light->SetColor(color);
        light->SetIntensity(intensity);
        light->GetShadows().m_Type = shadows;
        for (Object* object : std::initializer_list<Object*>{gameObject.get(), transform.get(), light.get()})
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        gameObject->SetActive(true);
        Light& added = *light;
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        made.push_back(std::move(light));
        return added;
    };
    // "Sun": a directional light looking down at the movers from above and behind; lit passes
    // double the light's colour, so half intensity shows the textures unsaturated. With effects
    // it casts hard shadows of the movers onto the floor.
    addLight("Sun", Vector3f(0.0f, 3.0f, -3.0f), Quaternionf(0.3826834f, 0.0f, 0.0f, 0.9238795f), kLightDirectional,
             ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f), 0.5f, withEffects ? kShadowHard : kShadowNone);
    if (withEffects)
    {
        // "Spot": a shadowed spot light straight down onto the floor in front of the movers, where
        // "Post" stands in its cone.
        Light& spot = addLight("Spot", Vector3f(1.5f, 3.0f, -2.0f), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f),
                               kLightSpot, ColorRGBAf(0.5f, 0.6f, 0.9f, 1.0f), 0.4f, kShadowHard);
        spot.SetRange(8.0f);
        spot.SetSpotAngle(70.0f);
        // "Lamp 0" and "Lamp 1": an orange and a green point light either side in front of
        // "Post", off until the input script's P key.
        const int32_t nextStandIn = standInID;
        standInID = -68000;
        const struct
        {
            const char* name;
            Vector3f position;
            ColorRGBAf color;
        } lamps[] = {{"Lamp 0", Vector3f(1.2f, 0.3f, -4.2f), ColorRGBAf(1.0f, 0.5f, 0.2f, 1.0f)},
                     {"Lamp 1", Vector3f(3.8f, 0.3f, -4.0f), ColorRGBAf(0.2f, 0.9f, 0.4f, 1.0f)}};
        for (const auto& lamp : lamps)
        {
            Light& light = addLight(lamp.name, lamp.position, Quaternionf::identity(), kLightPoint, lamp.color, 1.5f,
                                    kShadowNone);
            light.SetRange(2.5f);
            light.SetEnabled(false);
        }
        // "Stage Light": a warm spot light straight down onto the floor in front of the movers,
        // its cone a bright disc on the checker between them and the camera.
        standInID = -68100;
        Light& stage = addLight("Stage Light", Vector3f(1.0f, 2.5f, -3.0f), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f),
                                kLightSpot, ColorRGBAf(1.0f, 0.7f, 0.35f, 1.0f), 3.0f, kShadowNone);
        stage.SetRange(8.0f);
        stage.SetSpotAngle(50.0f);
        standInID = nextStandIn;
    }
    for (int32_t i = 0; i < moverCount; ++i)
    {
        const MonoScript& script = static_cast<size_t>(i) < orderedMovers.size() ? *orderedMovers[i] : mover;
        // With effects the first mover draws a trail behind it.
        addScriptedWith("Mover " + std::to_string(i), {&script}, Vector3f(0.0f, static_cast<float>(i), 0.0f), moverMesh,
                        withEffects && i == 0);
    }
    if (floorMesh != nullptr)
    {
        addScriptedWith("Floor", {}, Vector3f(0.0f, -1.0f, 0.0f), floorMesh);
        addScriptedWith("Post", {}, Vector3f(2.5f, -0.5f, -3.0f), moverMesh);
    }
    if (withEffects)
    {
        writer.AddObject(pathID++, meshMaker);
        addScripted("Mesh Maker", meshMaker, Vector3f(0.0f, 0.0f, 0.0f));
        writer.AddObject(pathID++, textMaker);
        addScripted("Text Maker", textMaker, Vector3f(0.0f, 0.0f, 0.0f));
    }
    addScripted("Input", reactor, Vector3f(0.0f, 0.0f, 0.0f));
    if (!texts.empty())
        addScripted("Reversi", reversi, Vector3f(0.0f, 0.0f, 0.0f));
    if (withKits)
    {
        addScripted("Kits", kits, Vector3f(0.0f, 0.0f, 0.0f));
        addScripted("Services", services, Vector3f(0.0f, 0.0f, 0.0f));
        addScripted("Gui", gui, Vector3f(0.0f, 0.0f, 0.0f));
        // The reminder wakes before the game state, whose save turns it on.
        addScripted("NotificationsManager", notifications, Vector3f(0.0f, 0.0f, 0.0f));
        addScriptedWith("GameManager", {&gameState, &localisation}, Vector3f(0.0f, 0.0f, 0.0f));
        addScripted("PushHandler", push, Vector3f(0.0f, 0.0f, 0.0f));
        addScripted("ChartboostHandler", adverts, Vector3f(0.0f, 0.0f, 0.0f));
    }
    if (withBundle)
        addScripted("Bundles", bundles, Vector3f(0.0f, 0.0f, 0.0f));
    if (withBodies)
    {
        std::vector<Transform*> transforms;
        // Written once the hierarchy is linked, so every transform names its parent and children.
        std::vector<Object*> written;
        for (const SampleFallingBody& falling : kSampleFallingBodies)
        {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            gameObject->SetName(falling.name);
            gameObject->AddComponentEntry(transform.get());
            transform->Reset();
            transform->SetLocalPosition(falling.localPosition);
            const float half = falling.tiltDegrees * 0.017453292f * 0.5f;
            transform->SetLocalRotation(Quaternionf(std::sin(half), 0.0f, 0.0f, std::cos(half)));
            std::vector<Object*> objects = {gameObject.get(), transform.get()};
            std::unique_ptr<Rigidbody2D> body;
            if (falling.hasBody)
            {
                body = std::make_unique<Rigidbody2D>(kMemBaseObject, ObjectCreationMode::Default);
                body->Reset();
                body->SetLinearDrag(falling.linearDrag);
                if (falling.startsAsleep)
                    body->SetSleepingMode(RigidbodySleepMode2D::StartAsleep);
                gameObject->AddComponentEntry(body.get());
                objects.push_back(body.get());
            }
            for (Object* object : objects)
            {
                object->SetInstanceID(standInID);
                standInID -= 2;
                object->SetPersistent(true);
                written.push_back(object);
            }
            if (falling.parent >= 0)
            {
                Transform* parent = transforms[static_cast<size_t>(falling.parent)];
                transform->SetParentLinkInternal(parent);
                parent->AppendChildEntry(transform.get());
            }
            gameObject->SetActive(true);
            transforms.push_back(transform.get());
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            if (body != nullptr)
                made.push_back(std::move(body));
        }
        for (Object* object : written)
            writer.AddObject(pathID++, *object);

        int32_t contactID = kSampleContactFirstID - 2;
        writer.AddObject(pathID++, contactReporter);
        const auto addContactObject = [&](const char* name, const Vector3f& position, std::vector<Component*> components) {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            gameObject->SetName(name);
            gameObject->AddComponentEntry(transform.get());
            transform->Reset();
            transform->SetLocalPosition(position);
            std::vector<Object*> objects = {gameObject.get(), transform.get()};
            for (Component* component : components)
            {
                gameObject->AddComponentEntry(component);
                objects.push_back(component);
            }
            for (Object* object : objects)
            {
                object->SetInstanceID(contactID);
                contactID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
            gameObject->SetActive(true);
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            for (Component* component : components)
                made.push_back(std::unique_ptr<Object>(component));
        };
        auto* ground = new BoxCollider2D(kMemBaseObject, ObjectCreationMode::Default);
        ground->Reset();
        ground->SetSize(kSampleContactGroundSize);
        addContactObject("Contact Ground", kSampleContactGroundPosition, {ground});
        auto* boxBody = new Rigidbody2D(kMemBaseObject, ObjectCreationMode::Default);
        boxBody->Reset();
        auto* box = new BoxCollider2D(kMemBaseObject, ObjectCreationMode::Default);
        box->Reset();
        auto* reporter = new MonoBehaviour(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference reporterReference(contactReporter.GetInstanceID());
        PPtrRemapper reporterRemapper(kTransferNoFlags, true, reporterReference);
        reporter->VirtualTransferRemap(reporterRemapper);
        addContactObject("Contact Box", kSampleContactBoxPosition, {boxBody, box, reporter});
        auto* pendulumBody = new Rigidbody2D(kMemBaseObject, ObjectCreationMode::Default);
        pendulumBody->Reset();
        auto* hinge = new HingeJoint2D(kMemBaseObject, ObjectCreationMode::Default);
        hinge->Reset();
        hinge->SetAnchor(Vector2f(-1.0f, 0.0f));
        hinge->SetConnectedAnchor(kSamplePendulumPivot);
        addContactObject("Pendulum", Vector3f(kSamplePendulumPivot.x + 1.0f, kSamplePendulumPivot.y, 0.0f),
                         {pendulumBody, hinge});
        auto* weightBody = new Rigidbody2D(kMemBaseObject, ObjectCreationMode::Default);
        weightBody->Reset();
        auto* rod = new DistanceJoint2D(kMemBaseObject, ObjectCreationMode::Default);
        rod->Reset();
        rod->SetDistance(kSampleWeightRodLength);
        rod->SetConnectedAnchor(kSampleWeightAnchor);
        addContactObject("Weight", kSampleWeightPosition, {weightBody, rod});
        auto* sliderBody = new Rigidbody2D(kMemBaseObject, ObjectCreationMode::Default);
        sliderBody->Reset();
        auto* slider = new SliderJoint2D(kMemBaseObject, ObjectCreationMode::Default);
        slider->Reset();
        slider->SetConnectedAnchor(Vector2f(kSampleSliderPosition.x, kSampleSliderPosition.y));
        slider->SetUseMotor(true);
        slider->GetMotor().m_MotorSpeed = kSampleSliderSpeedDegrees;
        slider->SetUseLimits(true);
        slider->GetLimits().m_LowerTranslation = -1.0f;
        slider->GetLimits().m_UpperTranslation = kSampleSliderUpper;
        addContactObject("Slider", kSampleSliderPosition, {sliderBody, slider});
    }

    if (withBodies)
    {
        writer.AddObject(pathID++, boxWatcher);
        int32_t physicsID = kSamplePhysicsFirstID;
        const auto writeWithPhysicsIDs = [&](std::vector<Object*> objects) {
            for (Object* object : objects)
            {
                object->SetInstanceID(physicsID);
                physicsID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
        };
        {
            auto floor = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto box = std::make_unique<BoxCollider>(kMemBaseObject, ObjectCreationMode::Default);
            floor->SetName("Physics Floor");
            floor->AddComponentEntry(transform.get());
            floor->AddComponentEntry(box.get());
            transform->Reset();
            transform->SetLocalPosition(kSamplePhysicsFloorCenter);
            box->Reset();
            box->SetSize(kSamplePhysicsFloorSize);
            floor->SetActive(true);
            writeWithPhysicsIDs({floor.get(), transform.get(), box.get()});
            made.push_back(std::move(floor));
            made.push_back(std::move(transform));
            made.push_back(std::move(box));
        }
        for (const SamplePhysicsBox& falling : kSamplePhysicsBoxes)
        {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto box = std::make_unique<BoxCollider>(kMemBaseObject, ObjectCreationMode::Default);
            auto body = std::make_unique<Rigidbody>(kMemBaseObject, ObjectCreationMode::Default);
            auto watcher = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            SampleScriptReference reference(boxWatcher.GetInstanceID());
            PPtrRemapper remapper(kTransferNoFlags, true, reference);
            watcher->VirtualTransferRemap(remapper);
            gameObject->SetName(falling.name);
            gameObject->AddComponentEntry(transform.get());
            gameObject->AddComponentEntry(box.get());
            gameObject->AddComponentEntry(body.get());
            gameObject->AddComponentEntry(watcher.get());
            transform->Reset();
            transform->SetLocalPosition(falling.position);
            const float half = falling.turnDegrees * 0.017453292f * 0.5f;
            transform->SetLocalRotation(Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)));
            box->Reset();
            body->Reset();
            gameObject->SetActive(true);
            writeWithPhysicsIDs({gameObject.get(), transform.get(), box.get(), body.get(), watcher.get()});
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            made.push_back(std::move(box));
            made.push_back(std::move(body));
            made.push_back(std::move(watcher));
        }

        writer.AddObject(pathID++, walkerScript);
        int32_t motionID = kSampleMotionFirstID;
        const auto writeWithMotionIDs = [&](std::vector<Object*> objects) {
            for (Object* object : objects)
            {
                object->SetInstanceID(motionID);
                motionID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
        };
        const auto scriptOf = [](MonoScript& script) {
            auto behaviour = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            SampleScriptReference reference(script.GetInstanceID());
            PPtrRemapper remapper(kTransferNoFlags, true, reference);
            behaviour->VirtualTransferRemap(remapper);
            return behaviour;
        };
        {
            auto walker = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto controller = std::make_unique<CharacterController>(kMemBaseObject, ObjectCreationMode::Default);
            auto script = scriptOf(walkerScript);
            walker->SetName("Physics Walker");
            walker->AddComponentEntry(transform.get());
            walker->AddComponentEntry(controller.get());
            walker->AddComponentEntry(script.get());
            transform->Reset();
            transform->SetLocalPosition(kSampleWalkerStart);
            controller->Reset();
            walker->SetActive(true);
            writeWithMotionIDs({walker.get(), transform.get(), controller.get(), script.get()});
            made.push_back(std::move(walker));
            made.push_back(std::move(transform));
            made.push_back(std::move(controller));
            made.push_back(std::move(script));
        }
        {
            auto hinged = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto box = std::make_unique<BoxCollider>(kMemBaseObject, ObjectCreationMode::Default);
            auto body = std::make_unique<Rigidbody>(kMemBaseObject, ObjectCreationMode::Default);
            auto hinge = std::make_unique<HingeJoint>(kMemBaseObject, ObjectCreationMode::Default);
            auto watcher = scriptOf(boxWatcher);
            hinged->SetName("Physics Hinged");
            for (Component* component : std::initializer_list<Component*>{transform.get(), box.get(), body.get(),
                                                                          hinge.get(), watcher.get()})
                hinged->AddComponentEntry(component);
            transform->Reset();
            transform->SetLocalPosition(kSampleHingedStart);
            box->Reset();
            body->Reset();
            hinge->Reset();
            hinge->SetAnchor(Vector3f(-kSampleHingeArm, 0.0f, 0.0f));
            hinge->SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
            hinged->SetActive(true);
            writeWithMotionIDs({hinged.get(), transform.get(), box.get(), body.get(), hinge.get(), watcher.get()});
            made.push_back(std::move(hinged));
            made.push_back(std::move(transform));
            made.push_back(std::move(box));
            made.push_back(std::move(body));
            made.push_back(std::move(hinge));
            made.push_back(std::move(watcher));
        }
    }

    if (withKits)
    {
        auto root = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto rootRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto panel = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto panelRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto reporter = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference reference(rectReporter.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        reporter->VirtualTransferRemap(remapper);
        root->SetName("Rect Root");
        panel->SetName("Rect Panel");
        root->AddComponentEntry(rootRect.get());
        panel->AddComponentEntry(panelRect.get());
        panel->AddComponentEntry(reporter.get());
        rootRect->Reset();
        panelRect->Reset();
        rootRect->SetSizeDelta(Vector2f(400.0f, 300.0f));
        panelRect->SetParentLinkInternal(rootRect.get());
        rootRect->AppendChildEntry(panelRect.get());
        panelRect->SetAnchorMin(Vector2f(0.25f, 0.0f));
        panelRect->SetAnchorMax(Vector2f(0.75f, 1.0f));
        panelRect->SetSizeDelta(Vector2f(-20.0f, 0.0f));
        panelRect->SetPivot(Vector2f(0.0f, 1.0f));
        Object* const objects[] = {root.get(), rootRect.get(), panel.get(), panelRect.get(), reporter.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, rectReporter);
        for (Object* object : objects)
            writer.AddObject(pathID++, *object);
        root->SetActive(true);
        panel->SetActive(true);
        made.push_back(std::move(root));
        made.push_back(std::move(rootRect));
        made.push_back(std::move(panel));
        made.push_back(std::move(panelRect));
        made.push_back(std::move(reporter));

        // "UI Canvas": a screen overlay whose script logs the root rectangle the canvas gives it.
        auto canvasObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto canvasRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto canvas = std::make_unique<Canvas>(kMemBaseObject, ObjectCreationMode::Default);
        auto watcher = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference watcherReference(canvasWatcher.GetInstanceID());
        PPtrRemapper watcherRemapper(kTransferNoFlags, true, watcherReference);
        watcher->VirtualTransferRemap(watcherRemapper);
        canvasObject->SetName("UI Canvas");
        canvasObject->AddComponentEntry(canvasRect.get());
        canvasObject->AddComponentEntry(canvas.get());
        canvasObject->AddComponentEntry(watcher.get());
        canvasRect->Reset();
        canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        Object* const canvasObjects[] = {canvasObject.get(), canvasRect.get(), canvas.get(), watcher.get()};
        for (Object* object : canvasObjects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, canvasWatcher);
        for (Object* object : canvasObjects)
            writer.AddObject(pathID++, *object);

        // "Swatches": the Sample.Swatches graphic in the canvas's top-right corner, three
        // coloured squares the managed UI rebuilds through the canvas update registry.
        auto swatchObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto swatchRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto swatchRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto swatchGraphic = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference swatchReference(swatches.GetInstanceID());
        PPtrRemapper swatchRemapper(kTransferNoFlags, true, swatchReference);
        swatchGraphic->VirtualTransferRemap(swatchRemapper);
        // Written with the fields of a new instance (its colour white), as the game's data holds them.
        if (ScriptingImage image = ScriptingImageOpen(swatches.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass = ScriptingClassFromName(image, swatches.GetNamespace().c_str(),
                                                              swatches.GetScriptClassName().c_str()))
                swatchGraphic->SetScriptClass(klass);
        }
        swatchObject->SetName("Swatches");
        swatchObject->AddComponentEntry(swatchRect.get());
        swatchObject->AddComponentEntry(swatchRenderer.get());
        swatchObject->AddComponentEntry(swatchGraphic.get());
        swatchRect->Reset();
        swatchRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(swatchRect.get());
        swatchRect->SetAnchorMin(Vector2f(1.0f, 1.0f));
        swatchRect->SetAnchorMax(Vector2f(1.0f, 1.0f));
        swatchRect->SetPivot(Vector2f(1.0f, 1.0f));
        swatchRect->SetAnchoredPosition(Vector2f(-Sample::kSampleSwatchesInset, -Sample::kSampleSwatchesInset));
        swatchRect->SetSizeDelta(Vector2f(Sample::kSampleSwatchesWidth, Sample::kSampleSwatchesHeight));
        Object* const swatchObjects[] = {swatchObject.get(), swatchRect.get(), swatchRenderer.get(), swatchGraphic.get()};
        for (Object* object : swatchObjects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, swatches);
        for (Object* object : swatchObjects)
            writer.AddObject(pathID++, *object);
        swatchObject->SetActive(true);
        made.push_back(std::move(swatchObject));
        made.push_back(std::move(swatchRect));
        made.push_back(std::move(swatchRenderer));
        made.push_back(std::move(swatchGraphic));
        // "Layout List": the Sample.LayoutList panel at the canvas's left edge, which builds its
        // laid-out column and the canvas's scaler when it wakes.
        auto listObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto listRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto listRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto listGraphic = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference listReference(layoutList.GetInstanceID());
        PPtrRemapper listRemapper(kTransferNoFlags, true, listReference);
        listGraphic->VirtualTransferRemap(listRemapper);
        if (ScriptingImage image = ScriptingImageOpen(layoutList.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass = ScriptingClassFromName(image, layoutList.GetNamespace().c_str(),
                                                              layoutList.GetScriptClassName().c_str()))
                listGraphic->SetScriptClass(klass);
        }
        listObject->SetName("Layout List");
        listObject->AddComponentEntry(listRect.get());
        listObject->AddComponentEntry(listRenderer.get());
        listObject->AddComponentEntry(listGraphic.get());
        listRect->Reset();
        listRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(listRect.get());
        Object* const listObjects[] = {listObject.get(), listRect.get(), listRenderer.get(), listGraphic.get()};
        int32_t listID = -98001;
        for (Object* object : listObjects)
        {
            object->SetInstanceID(listID);
            listID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, layoutList);
        for (Object* object : listObjects)
            writer.AddObject(pathID++, *object);
        listObject->SetActive(true);
        made.push_back(std::move(listObject));
        made.push_back(std::move(listRect));
        made.push_back(std::move(listRenderer));
        made.push_back(std::move(listGraphic));

        // "Image Gallery": the Sample.ImageGallery panel at the canvas's bottom, which shows the
        // frame sprite (a resource: 24 pixels, a light border of 6 around a checked centre, 50
        // pixels per unit) sliced, tiled and radially filled, and a mask clipping a moving child.
        auto frameTexture = std::make_unique<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
        frameTexture->SetName("Sample Frame");
        constexpr int kFramePixels = Sample::kSampleFrameSpritePixels;
        constexpr int kFrameBorder = static_cast<int>(Sample::kSampleFrameSpriteBorder);
        frameTexture->InitTexture(kFramePixels, kFramePixels, kTexFormatRGB24, 0, 1, 0);
        for (int y = 0; y < kFramePixels; ++y)
        {
            for (int x = 0; x < kFramePixels; ++x)
            {
                uint8_t* pixel = frameTexture->GetRawImageData() + (y * kFramePixels + x) * 3;
                const bool inBorder = x < kFrameBorder || y < kFrameBorder || x >= kFramePixels - kFrameBorder ||
                                      y >= kFramePixels - kFrameBorder;
                const bool checked = ((x / 3) + (y / 3)) % 2 == 0;
                pixel[0] = inBorder ? 230 : (checked ? 60 : 40);
                pixel[1] = inBorder ? 200 : (checked ? 170 : 110);
                pixel[2] = inBorder ? 90 : (checked ? 210 : 150);
            }
        }
        auto frameSprite = std::make_unique<Sprite>(kMemBaseObject, ObjectCreationMode::Default);
        frameSprite->SetName("Sample Frame");
        frameSprite->SetRect(Rectf(0, 0, kFramePixels, kFramePixels));
        frameSprite->SetBorder(Vector4f(kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder));
        frameSprite->SetPixelsToUnits(50.0f);
        auto galleryObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto galleryRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto galleryRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto galleryGraphic = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference galleryReference(imageGallery.GetInstanceID());
        PPtrRemapper galleryRemapper(kTransferNoFlags, true, galleryReference);
        galleryGraphic->VirtualTransferRemap(galleryRemapper);
        if (ScriptingImage image = ScriptingImageOpen(imageGallery.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass = ScriptingClassFromName(image, imageGallery.GetNamespace().c_str(),
                                                              imageGallery.GetScriptClassName().c_str()))
                galleryGraphic->SetScriptClass(klass);
        }
        galleryObject->SetName("Image Gallery");
        galleryObject->AddComponentEntry(galleryRect.get());
        galleryObject->AddComponentEntry(galleryRenderer.get());
        galleryObject->AddComponentEntry(galleryGraphic.get());
        galleryRect->Reset();
        galleryRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(galleryRect.get());
        Object* const galleryObjects[] = {frameTexture.get(), frameSprite.get(), galleryObject.get(),
                                          galleryRect.get(),  galleryRenderer.get(), galleryGraphic.get()};
        int32_t galleryID = -99001;
        for (Object* object : galleryObjects)
        {
            object->SetInstanceID(galleryID);
            galleryID -= 2;
            object->SetPersistent(true);
        }
        SpriteRenderData& frameData = frameSprite->GetRenderDataForWriting();
        frameData.texture = PPtr<Texture2D>(frameTexture->GetInstanceID());
        frameData.textureRect = Rectf(0, 0, kFramePixels, kFramePixels);
        if (resources != nullptr)
            resources->AddResource(Sample::kSampleFrameSpritePath, PPtr<Object>(frameSprite->GetInstanceID()));
        writer.AddObject(pathID++, imageGallery);
        for (Object* object : galleryObjects)
            writer.AddObject(pathID++, *object);
        galleryObject->SetActive(true);
        made.push_back(std::move(frameTexture));
        made.push_back(std::move(frameSprite));
        made.push_back(std::move(galleryObject));
        made.push_back(std::move(galleryRect));
        made.push_back(std::move(galleryRenderer));
        made.push_back(std::move(galleryGraphic));

        // "UI Title": the Sample.UITitle text near the canvas's top, in the built-in font with an
        // outline and a shadow, over a backdrop raw image showing the middle of "sample raw
        // image" (a resource: 8 x 8 texels, a colour ramp across and a lighter ramp up).
        auto rawTexture = std::make_unique<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
        rawTexture->SetName("Sample Raw Image");
        constexpr int kRawTexels = Sample::kSampleRawImageTexels;
        rawTexture->InitTexture(kRawTexels, kRawTexels, kTexFormatRGB24, 0, 1, 0);
        rawTexture->SetFilterMode(0); // point sampled: each texel a block
        for (int y = 0; y < kRawTexels; ++y)
        {
            for (int x = 0; x < kRawTexels; ++x)
            {
                uint8_t* pixel = rawTexture->GetRawImageData() + (y * kRawTexels + x) * 3;
                pixel[0] = static_cast<uint8_t>(40 + x * 30);
                pixel[1] = static_cast<uint8_t>(60 + y * 24);
                pixel[2] = static_cast<uint8_t>(220 - x * 20);
            }
        }
        auto titleObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto titleRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto titleRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto titleText = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference titleReference(uiTitle.GetInstanceID());
        PPtrRemapper titleRemapper(kTransferNoFlags, true, titleReference);
        titleText->VirtualTransferRemap(titleRemapper);
        if (ScriptingImage image = ScriptingImageOpen(uiTitle.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass =
                    ScriptingClassFromName(image, uiTitle.GetNamespace().c_str(), uiTitle.GetScriptClassName().c_str()))
                titleText->SetScriptClass(klass);
        }
        titleObject->SetName("UI Title");
        titleObject->AddComponentEntry(titleRect.get());
        titleObject->AddComponentEntry(titleRenderer.get());
        titleObject->AddComponentEntry(titleText.get());
        titleRect->Reset();
        titleRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(titleRect.get());
        Object* const titleObjects[] = {rawTexture.get(), titleObject.get(), titleRect.get(), titleRenderer.get(),
                                        titleText.get()};
        int32_t titleID = -100003;
        for (Object* object : titleObjects)
        {
            object->SetInstanceID(titleID);
            titleID -= 2;
            object->SetPersistent(true);
        }
        if (resources != nullptr)
            resources->AddResource(Sample::kSampleRawImagePath, PPtr<Object>(rawTexture->GetInstanceID()));
        writer.AddObject(pathID++, uiTitle);
        for (Object* object : titleObjects)
            writer.AddObject(pathID++, *object);
        titleObject->SetActive(true);
        made.push_back(std::move(rawTexture));
        made.push_back(std::move(titleObject));
        made.push_back(std::move(titleRect));
        made.push_back(std::move(titleRenderer));
        made.push_back(std::move(titleText));

        // "Control Panel": the Sample.ControlPanel panel in the canvas's bottom-left corner, which
        // builds its button, check box, slider and scrolling list when it wakes.
        auto panelObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto panelObjectRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto panelRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto panelImage = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference panelReference(controlPanel.GetInstanceID());
        PPtrRemapper panelRemapper(kTransferNoFlags, true, panelReference);
        panelImage->VirtualTransferRemap(panelRemapper);
        if (ScriptingImage image = ScriptingImageOpen(controlPanel.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass = ScriptingClassFromName(image, controlPanel.GetNamespace().c_str(),
                                                              controlPanel.GetScriptClassName().c_str()))
                panelImage->SetScriptClass(klass);
        }
        panelObject->SetName("Control Panel");
        panelObject->AddComponentEntry(panelObjectRect.get());
        panelObject->AddComponentEntry(panelRenderer.get());
        panelObject->AddComponentEntry(panelImage.get());
        panelObjectRect->Reset();
        panelObjectRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(panelObjectRect.get());
        Object* const panelObjects[] = {panelObject.get(), panelObjectRect.get(), panelRenderer.get(), panelImage.get()};
        int32_t panelID = -102001;
        for (Object* object : panelObjects)
        {
            object->SetInstanceID(panelID);
            panelID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, controlPanel);
        for (Object* object : panelObjects)
            writer.AddObject(pathID++, *object);
        panelObject->SetActive(true);
        made.push_back(std::move(panelObject));
        made.push_back(std::move(panelObjectRect));
        made.push_back(std::move(panelRenderer));
        made.push_back(std::move(panelImage));
        // "Input Panel": the Sample.InputPanel panel right of the canvas's centre, which builds
        // its caption and its name field (an input field with its text and placeholder) when it
        // wakes.
        auto inputPanelObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto inputPanelRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto inputPanelRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto inputPanelGraphic = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference inputPanelReference(inputPanel.GetInstanceID());
        PPtrRemapper inputPanelRemapper(kTransferNoFlags, true, inputPanelReference);
        inputPanelGraphic->VirtualTransferRemap(inputPanelRemapper);
        if (ScriptingImage image = ScriptingImageOpen(inputPanel.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass = ScriptingClassFromName(image, inputPanel.GetNamespace().c_str(),
                                                              inputPanel.GetScriptClassName().c_str()))
                inputPanelGraphic->SetScriptClass(klass);
        }
        inputPanelObject->SetName("Input Panel");
        inputPanelObject->AddComponentEntry(inputPanelRect.get());
        inputPanelObject->AddComponentEntry(inputPanelRenderer.get());
        inputPanelObject->AddComponentEntry(inputPanelGraphic.get());
        inputPanelRect->Reset();
        inputPanelRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(inputPanelRect.get());
        Object* const inputPanelObjects[] = {inputPanelObject.get(), inputPanelRect.get(), inputPanelRenderer.get(), inputPanelGraphic.get()};
        int32_t inputPanelID = -103003;
        for (Object* object : inputPanelObjects)
        {
            object->SetInstanceID(inputPanelID);
            inputPanelID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, inputPanel);
        for (Object* object : inputPanelObjects)
            writer.AddObject(pathID++, *object);
        inputPanelObject->SetActive(true);
        made.push_back(std::move(inputPanelObject));
        made.push_back(std::move(inputPanelRect));
        made.push_back(std::move(inputPanelRenderer));
        made.push_back(std::move(inputPanelGraphic));

        // "Canvas Painter": the Sample.CanvasPainter corner below the swatches, whose script
        // hands its own renderer and those it makes their vertices; in it "UI Nested", a canvas
        // sorting on its own one order above the canvas it sits in.
        auto painterObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto painterRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto painterRenderer = std::make_unique<CanvasRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto painterScript = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        auto nestedObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto nestedRect = std::make_unique<RectTransform>(kMemBaseObject, ObjectCreationMode::Default);
        auto nestedCanvas = std::make_unique<Canvas>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference painterReference(canvasPainter.GetInstanceID());
        PPtrRemapper painterRemapper(kTransferNoFlags, true, painterReference);
        painterScript->VirtualTransferRemap(painterRemapper);
        if (ScriptingImage image = ScriptingImageOpen(canvasPainter.GetAssemblyName().c_str()))
        {
            if (ScriptingClass klass = ScriptingClassFromName(image, canvasPainter.GetNamespace().c_str(),
                                                              canvasPainter.GetScriptClassName().c_str()))
                painterScript->SetScriptClass(klass);
        }
        painterObject->SetName("Canvas Painter");
        painterObject->AddComponentEntry(painterRect.get());
        painterObject->AddComponentEntry(painterRenderer.get());
        painterObject->AddComponentEntry(painterScript.get());
        painterRect->Reset();
        painterRect->SetParentLinkInternal(canvasRect.get());
        canvasRect->AppendChildEntry(painterRect.get());
        painterRect->SetAnchorMin(Vector2f(1.0f, 1.0f));
        painterRect->SetAnchorMax(Vector2f(1.0f, 1.0f));
        // Pivot at the bottom left: the origin the script's quads are written from.
        painterRect->SetPivot(Vector2f(0.0f, 0.0f));
        painterRect->SetAnchoredPosition(Vector2f(-Sample::kSamplePainterInsetX - Sample::kSamplePainterWidth,
                                                  -Sample::kSamplePainterInsetY - Sample::kSamplePainterHeight));
        painterRect->SetSizeDelta(Vector2f(Sample::kSamplePainterWidth, Sample::kSamplePainterHeight));
        nestedObject->SetName("UI Nested");
        nestedObject->AddComponentEntry(nestedRect.get());
        nestedObject->AddComponentEntry(nestedCanvas.get());
        nestedRect->Reset();
        nestedRect->SetParentLinkInternal(painterRect.get());
        painterRect->AppendChildEntry(nestedRect.get());
        nestedCanvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        nestedCanvas->SetOverrideSorting(true);
        nestedCanvas->SetSortingOrder(1);
        Object* const painterObjects[] = {painterObject.get(), painterRect.get(), painterRenderer.get(),
                                          painterScript.get(), nestedObject.get(), nestedRect.get(),
                                          nestedCanvas.get()};
        int32_t painterID = -96003;
        for (Object* object : painterObjects)
        {
            object->SetInstanceID(painterID);
            painterID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(pathID++, canvasPainter);
        for (Object* object : painterObjects)
            writer.AddObject(pathID++, *object);
        nestedObject->SetActive(true);
        painterObject->SetActive(true);
        made.push_back(std::move(painterObject));
        made.push_back(std::move(painterRect));
        made.push_back(std::move(painterRenderer));
        made.push_back(std::move(painterScript));
        made.push_back(std::move(nestedObject));
        made.push_back(std::move(nestedRect));
        made.push_back(std::move(nestedCanvas));
        canvasObject->SetActive(true);
        made.push_back(std::move(canvasObject));
        made.push_back(std::move(canvasRect));
        made.push_back(std::move(canvas));
        made.push_back(std::move(watcher));
    }

    if (withEffects)
    {
        // The effects draw with "Sample Particle": vertex colour times "Sample Soft Dot", a 2 x 2
        // sheet of soft dots, each tile blended toward the next one, alpha blended.
        auto particleShader = std::make_unique<Shader>(kMemBaseObject, ObjectCreationMode::Default);
        particleShader->SetName("Sample Particle");
        particleShader->SetScript(SampleParticleShaderText());
        auto softDot = MakeSampleSoftDotTexture();
        auto particleMaterial = std::make_unique<Material>(kMemBaseObject, ObjectCreationMode::Default);
        particleMaterial->Reset();
        particleMaterial->SetName("Sample Particle");
        particleMaterial->EnableKeyword("PARTICLE_SHEET_BLEND");
        for (Object* object : std::initializer_list<Object*>{particleShader.get(), softDot.get(), particleMaterial.get()})
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        particleMaterial->SetShader(particleShader.get());
        particleMaterial->SetTexture(FastPropertyName::FromString("_MainTex"), softDot.get());
        for (Object* object : std::initializer_list<Object*>{particleShader.get(), softDot.get(), particleMaterial.get()})
            writer.AddObject(pathID++, *object);
        made.push_back(std::move(particleShader));
        const int32_t softDotID = softDot->GetInstanceID();
        made.push_back(std::move(softDot));

        // The glows: "Projector" casts "Sample Projection" down onto the floor right of the movers,
        // "Halo Far" glows in the sky on the right and "Halo Near" just in front of the camera at
        // the right edge, fading as it is closer than two of its sizes, and "Flare Source" shines
        // "Sample Flare" into the camera from above the movers.
        auto projectionShader = std::make_unique<Shader>(kMemBaseObject, ObjectCreationMode::Default);
        projectionShader->SetName("Sample Projection");
        projectionShader->SetScript(SampleProjectionShaderText());
        auto projection = std::make_unique<Material>(kMemBaseObject, ObjectCreationMode::Default);
        projection->Reset();
        projection->SetName("Sample Projection");
        auto flare = std::make_unique<Flare>(kMemBaseObject, ObjectCreationMode::Default);
        FillSampleFlare(*flare);
        flare->SetTexture(PPtr<TextureClassName>(softDotID));
        for (Object* object : std::initializer_list<Object*>{projectionShader.get(), projection.get(), flare.get()})
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        projection->SetShader(projectionShader.get());
        for (Object* object : std::initializer_list<Object*>{projectionShader.get(), projection.get(), flare.get()})
            writer.AddObject(pathID++, *object);
        const auto addGlow = [&](const char* name, const Vector3f& position, const Quaternionf& rotation,
                                 std::unique_ptr<Component> component) {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            gameObject->SetName(name);
            gameObject->AddComponentEntry(transform.get());
            gameObject->AddComponentEntry(component.get());
            transform->Reset();
            transform->SetLocalPosition(position);
            transform->SetLocalRotation(rotation);
            for (Object* object : std::initializer_list<Object*>{gameObject.get(), transform.get(), component.get()})
            {
                object->SetInstanceID(standInID);
                standInID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
            gameObject->SetActive(true);
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            made.push_back(std::move(component));
        };
        auto projector = std::make_unique<Projector>(kMemBaseObject, ObjectCreationMode::Default);
        projector->Reset();
        projector->SetFieldOfView(40.0f);
        projector->SetFarClipPlane(10.0f);
        projector->SetMaterial(projection.get());
        addGlow("Projector", Vector3f(4.2f, 2.0f, -4.2f), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f),
                std::move(projector));
        const auto makeHalo = [](const ColorRGBA& color, float size) {
            auto halo = std::make_unique<Halo>(kMemBaseObject, ObjectCreationMode::Default);
            halo->Reset();
            halo->SetColor(color);
            halo->SetSize(size);
            return halo;
        };
        addGlow("Halo Far", Vector3f(10.0f, 2.4f, 2.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f),
                makeHalo(ColorRGBA(255, 200, 120, 255), 0.9f));
        addGlow("Halo Near", Vector3f(0.74f, 1.0f, -9.2f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f),
                makeHalo(ColorRGBA(40, 60, 110, 255), 0.5f));
        auto lensFlare = std::make_unique<LensFlare>(kMemBaseObject, ObjectCreationMode::Default);
        lensFlare->Reset();
        lensFlare->SetFlare(PPtr<Flare>(flare.get()));
        lensFlare->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        // Fully faded in by the first frame the camera sees it.
        lensFlare->SetFadeSpeed(1000.0f);
        addGlow("Flare Source", Vector3f(5.0f, 6.2f, 20.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f),
                std::move(lensFlare));
        made.push_back(std::move(projectionShader));
        made.push_back(std::move(projection));
        made.push_back(std::move(flare));

        // "Text Mesh": a word in the scene in the built-in font, to the right of the movers.
        {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto renderer = std::make_unique<MeshRenderer>(kMemBaseObject, ObjectCreationMode::Default);
            auto textMesh = std::make_unique<TextMesh>(kMemBaseObject, ObjectCreationMode::Default);
            gameObject->SetName("Text Mesh");
            transform->Reset();
            transform->SetLocalPosition(Vector3f(2.4f, -0.15f, -6.0f));
            renderer->Reset();
            textMesh->Reset();
            textMesh->SetText(kSampleTextMeshText);
            textMesh->SetAnchor(kMiddleCenter);
            textMesh->SetCharacterSize(0.3f);
            textMesh->SetColor(ColorRGBA(255, 220, 60, 255));
            int32_t textMeshID = -47001;
            for (Object* object : std::initializer_list<Object*>{gameObject.get(), transform.get(), renderer.get(),
                                                                 textMesh.get()})
            {
                object->SetInstanceID(textMeshID);
                textMeshID -= 2;
                object->SetPersistent(true);
            }
            gameObject->AddComponentEntry(transform.get());
            gameObject->AddComponentEntry(renderer.get());
            gameObject->AddComponentEntry(textMesh.get());
            for (Object* object : std::initializer_list<Object*>{gameObject.get(), transform.get(), renderer.get(),
                                                                 textMesh.get()})
                writer.AddObject(pathID++, *object);
            gameObject->SetActive(true);
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            made.push_back(std::move(renderer));
            made.push_back(std::move(textMesh));
        }

        // "Sparks" (billboards over the sheet, watched by the effect script), "Streaks" (stretched
        // along their velocity) and "Chunks" (copies of the cube turning as they fly).
        enum class Look
        {
            Sparks,
            Streaks,
            Chunks,
        };
        const auto addEffect = [&](const char* name, Look look, const Vector3f& position) {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto effect = std::make_unique<ParticleSystem>(kMemBaseObject, ObjectCreationMode::Default);
            auto renderer = std::make_unique<ParticleSystemRenderer>(kMemBaseObject, ObjectCreationMode::Default);
            ParticleSystem* const system = effect.get();
            gameObject->SetName(name);
            gameObject->AddComponentEntry(transform.get());
            gameObject->AddComponentEntry(effect.get());
            gameObject->AddComponentEntry(renderer.get());
            transform->Reset();
            transform->SetLocalPosition(position);
            effect->GetMainState().lengthInSec = 2.0f;
            effect->GetMainState().randomSeed = 7;
            effect->GetEmissionModule().rate.scalar = 40.0f;
            effect->GetInitialModule().startSpeed.scalar = 3.0f;
            effect->GetInitialModule().startColor.maxColor = ColorRGBA(255, 200, 60, 255);
            effect->GetShapeModule().type = ShapeModule::kSphere;
            effect->GetShapeModule().radius = 0.25f;
            // Every effect fades out over its particles' lives.
            ColorModule& fade = effect->GetColorModule();
            fade.enabled = true;
            fade.gradient.minMaxState = MinMaxGradientMode::Gradient;
            fade.gradient.maxGradient.m_Keys[0] = ColorRGBA(255, 255, 255, 255);
            fade.gradient.maxGradient.m_Keys[1] = ColorRGBA(255, 160, 120, 0);
            renderer->Reset();
            renderer->SetMaterialCount(1);
            renderer->SetMaterialPPtr(0, PPtr<Material>(particleMaterial.get()));
            if (look == Look::Sparks)
            {
                // A fountain: a cone of 30 degrees up the effect's y axis.
                effect->GetShapeModule().type = ShapeModule::kCone;
                effect->GetShapeModule().angle = 30.0f;
                transform->SetLocalRotation(AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), -1.5707964f));
                effect->GetUVModule().enabled = true;
                effect->GetUVModule().tilesX = 2;
                effect->GetUVModule().tilesY = 2;
                // Frame value 0 to 1 over a particle's life: each shows the four tiles in turn.
                MinMaxCurve& frames = effect->GetUVModule().frameOverTime;
                frames.minMaxState = MinMaxCurveMode::Curve;
                const Keyframe keys[2] = {Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)};
                frames.maxCurve.Assign(keys, keys + 2);
                frames.BuildOptimizedCurves();
                renderer->m_SortMode = static_cast<int32_t>(ParticleSortMode::SortByDistance);
            }
            else if (look == Look::Streaks)
            {
                effect->GetMainState().randomSeed = 11;
                effect->GetInitialModule().startSize.scalar = 0.3f;
                effect->GetInitialModule().startColor.maxColor = ColorRGBA(120, 220, 255, 255);
                renderer->m_RenderMode = static_cast<int32_t>(ParticleRenderMode::Stretched);
                renderer->m_VelocityScale = 0.15f;
                renderer->m_LengthScale = 1.0f;
                // They drift up, are pushed sideways (and blown by "Wind") and are held to a speed
                // of 2.5.
                VelocityModule& drift = effect->GetVelocityModule();
                drift.enabled = true;
                drift.x.scalar = 0.0f;
                drift.y.scalar = 1.5f;
                drift.z.scalar = 0.0f;
                ForceModule& push = effect->GetForceModule();
                push.enabled = true;
                push.x.scalar = 2.0f;
                push.y.scalar = 0.0f;
                push.z.scalar = 0.0f;
                effect->GetExternalForcesModule().enabled = true;
                effect->GetExternalForcesModule().multiplier = 0.5f;
                ClampVelocityModule& limit = effect->GetClampVelocityModule();
                limit.enabled = true;
                limit.magnitude.scalar = 2.5f;
                limit.dampen = 0.5f;
            }
            else
            {
                effect->GetMainState().randomSeed = 13;
                effect->GetEmissionModule().rate.scalar = 25.0f;
                effect->GetInitialModule().startSpeed.scalar = 1.5f;
                effect->GetInitialModule().startSize.scalar = 0.3f;
                effect->GetInitialModule().startRotation.scalar = 0.7f;
                effect->GetInitialModule().startColor.maxColor = ColorRGBA(255, 255, 255, 255);
                renderer->m_RenderMode = static_cast<int32_t>(ParticleRenderMode::MeshParticles);
                renderer->SetMeshReference(0, PPtr<Mesh>(moverMesh));
                // They tumble at 3 radians a second and shrink to nothing.
                effect->GetRotationModule().enabled = true;
                effect->GetRotationModule().curve.scalar = 3.0f;
                MinMaxCurve& shrink = effect->GetSizeModule().curve;
                effect->GetSizeModule().enabled = true;
                shrink.minMaxState = MinMaxCurveMode::Curve;
                const Keyframe sizes[2] = {Keyframe(0.0f, 1.0f, -1.0f, -1.0f), Keyframe(1.0f, 0.0f, -1.0f, -1.0f)};
                shrink.maxCurve.Assign(sizes, sizes + 2);
                shrink.BuildOptimizedCurves();
                if (diffuse != nullptr)
                    renderer->SetMaterialPPtr(0, PPtr<Material>(diffuse.get()));
            }
            std::vector<Object*> objects = {gameObject.get(), transform.get(), effect.get(), renderer.get()};
            std::unique_ptr<MonoBehaviour> watcher;
            if (look == Look::Sparks)
            {
                watcher = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
                SampleScriptReference reference(effectWatcher.GetInstanceID());
                PPtrRemapper remapper(kTransferNoFlags, true, reference);
                watcher->VirtualTransferRemap(remapper);
                gameObject->AddComponentEntry(watcher.get());
                writer.AddObject(pathID++, effectWatcher);
                objects.push_back(watcher.get());
            }
            for (Object* object : objects)
            {
                object->SetInstanceID(standInID);
                standInID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
            gameObject->SetActive(true);
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            made.push_back(std::move(effect));
            made.push_back(std::move(renderer));
            if (watcher != nullptr)
                made.push_back(std::move(watcher));
            return system;
        };
        // In the open sky on both sides of the mesh maker's quads.
        addEffect("Sparks", Look::Sparks, Vector3f(7.0f, 2.0f, 0.0f));
        ParticleSystem* streaks = addEffect("Streaks", Look::Streaks, Vector3f(-7.5f, 2.0f, 0.0f));
        addEffect("Chunks", Look::Chunks, Vector3f(7.0f, -0.3f, 0.0f));

        // "Streaks Ceiling": a plane a unit and a half above the streaks, facing down, that they
        // bounce off; "Streak Splash": the burst each bounce gives, left in the world where it
        // happened and drawn by the streaks' renderer (it has none of its own).
        int32_t splashID = -108001;
        auto ceiling = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto ceilingTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        ceiling->SetName("Streaks Ceiling");
        ceiling->AddComponentEntry(ceilingTransform.get());
        ceilingTransform->Reset();
        ceilingTransform->SetLocalPosition(Vector3f(-7.5f, 3.5f, 0.0f));
        ceilingTransform->SetLocalRotation(Quaternionf(1.0f, 0.0f, 0.0f, 0.0f));
        auto splashObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto splashTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto splash = std::make_unique<ParticleSystem>(kMemBaseObject, ObjectCreationMode::Default);
        splashObject->SetName("Streak Splash");
        splashObject->AddComponentEntry(splashTransform.get());
        splashObject->AddComponentEntry(splash.get());
        splashTransform->Reset();
        splash->GetMainState().playOnAwake = false;
        splash->GetMainState().moveWithTransform = false;
        splash->GetMainState().randomSeed = 17;
        splash->GetEmissionModule().rate.scalar = 0.0f;
        splash->GetEmissionModule().m_BurstCount = 1;
        splash->GetEmissionModule().burstTime[0] = 0.0f;
        splash->GetEmissionModule().burstParticleCount[0] = 2;
        splash->GetInitialModule().startLifetime.scalar = 0.6f;
        splash->GetInitialModule().startSpeed.scalar = 1.0f;
        splash->GetInitialModule().startSize.scalar = 0.15f;
        splash->GetInitialModule().startColor.maxColor = ColorRGBA(255, 255, 255, 255);
        splash->GetShapeModule().type = ShapeModule::kCone;
        splash->GetShapeModule().angle = 40.0f;
        Object* const splashObjects[] = {ceiling.get(), ceilingTransform.get(), splashObject.get(),
                                         splashTransform.get(), splash.get()};
        for (Object* object : splashObjects)
        {
            object->SetInstanceID(splashID);
            splashID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        CollisionModule& bounce = streaks->GetCollisionModule();
        bounce.enabled = true;
        bounce.type = CollisionModule::kTypePlanes;
        bounce.planes[0] = ceilingTransform.get();
        bounce.bounce = 0.6f;
        streaks->GetSubModule().enabled = true;
        streaks->GetSubModule().subEmitters[SubModule::kCollision][0] = splash.get();
        ceiling->SetActive(true);
        splashObject->SetActive(true);
        made.push_back(std::move(ceiling));
        made.push_back(std::move(ceilingTransform));
        made.push_back(std::move(splashObject));
        made.push_back(std::move(splashTransform));
        made.push_back(std::move(splash));

        // "Burst": twelve pink soft dots thrown out at once right of "Chunks", played by its script,
        // which destroys it once the burst is no longer alive.
        {
            int32_t burstID = -106003;
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto burst = std::make_unique<ParticleSystem>(kMemBaseObject, ObjectCreationMode::Default);
            auto renderer = std::make_unique<ParticleSystemRenderer>(kMemBaseObject, ObjectCreationMode::Default);
            auto player = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            gameObject->SetName("Burst");
            transform->Reset();
            transform->SetLocalPosition(Vector3f(8.6f, 0.9f, 0.0f));
            burst->GetMainState().lengthInSec = 0.3f;
            burst->GetMainState().looping = false;
            burst->GetMainState().playOnAwake = false;
            burst->GetMainState().randomSeed = 19;
            burst->GetEmissionModule().rate.scalar = 0.0f;
            burst->GetEmissionModule().m_BurstCount = 1;
            burst->GetEmissionModule().burstTime[0] = 0.0f;
            burst->GetEmissionModule().burstParticleCount[0] = 12;
            burst->GetInitialModule().startLifetime.scalar = 0.5f;
            burst->GetInitialModule().startSpeed.scalar = 1.5f;
            burst->GetInitialModule().startSize.scalar = 0.4f;
            burst->GetInitialModule().startColor.maxColor = ColorRGBA(255, 120, 200, 255);
            burst->GetShapeModule().type = ShapeModule::kSphere;
            burst->GetShapeModule().radius = 0.1f;
            // Each dot shows one tile of the sheet (the third, frame value 0.5), never the whole sheet.
            burst->GetUVModule().enabled = true;
            burst->GetUVModule().tilesX = 2;
            burst->GetUVModule().tilesY = 2;
            burst->GetUVModule().frameOverTime.minMaxState = MinMaxCurveMode::Scalar;
            burst->GetUVModule().frameOverTime.scalar = 0.5f;
            renderer->Reset();
            renderer->SetMaterialCount(1);
            renderer->SetMaterialPPtr(0, PPtr<Material>(particleMaterial.get()));
            SampleScriptReference reference(burstPlayer.GetInstanceID());
            PPtrRemapper remapper(kTransferNoFlags, true, reference);
            player->VirtualTransferRemap(remapper);
            for (Component* component :
                 std::initializer_list<Component*>{transform.get(), burst.get(), renderer.get(), player.get()})
                gameObject->AddComponentEntry(component);
            writer.AddObject(pathID++, burstPlayer);
            for (Object* object : std::initializer_list<Object*>{gameObject.get(), transform.get(), burst.get(),
                                                                 renderer.get(), player.get()})
            {
                object->SetInstanceID(burstID);
                burstID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
            gameObject->SetActive(true);
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            made.push_back(std::move(burst));
            made.push_back(std::move(renderer));
            made.push_back(std::move(player));
        }

        // "Embers": the older particle components. An ellipsoid emitter streams warm dots up
        // from a small ball left of the movers, its animator fades and shrinks them over the soft
        // dot sheet's four frames, and its renderer draws them as billboards.
        {
            auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto emitter = std::make_unique<EllipsoidParticleEmitter>(kMemBaseObject, ObjectCreationMode::Default);
            auto animator = std::make_unique<ParticleAnimator>(kMemBaseObject, ObjectCreationMode::Default);
            auto renderer = std::make_unique<ParticleRenderer>(kMemBaseObject, ObjectCreationMode::Default);
            gameObject->SetName("Embers");
            for (Component* component : std::initializer_list<Component*>{transform.get(), emitter.get(), animator.get(),
                                                                          renderer.get()})
                gameObject->AddComponentEntry(component);
            transform->Reset();
            transform->SetLocalPosition(Vector3f(-3.0f, 1.9f, -5.0f));
            emitter->m_Ellipsoid = Vector3f(0.3f, 0.1f, 0.3f);
            emitter->m_MinSize = 0.5f;
            emitter->m_MaxSize = 0.7f;
            emitter->m_MinEnergy = 0.8f;
            emitter->m_MaxEnergy = 1.2f;
            emitter->m_MinEmission = emitter->m_MaxEmission = 120.0f;
            emitter->m_WorldVelocity = Vector3f(0.0f, 1.5f, 0.0f);
            emitter->m_RndVelocity = Vector3f(0.5f, 0.3f, 0.5f);
            animator->m_ColorAnimation[0] = ColorRGBA(255, 230, 120, 255);
            animator->m_ColorAnimation[1] = ColorRGBA(255, 170, 60, 230);
            animator->m_ColorAnimation[2] = ColorRGBA(240, 100, 30, 190);
            animator->m_ColorAnimation[3] = ColorRGBA(200, 50, 20, 120);
            animator->m_ColorAnimation[4] = ColorRGBA(120, 20, 10, 0);
            animator->m_SizeGrow = -0.4f;
            animator->m_Force = Vector3f(0.3f, 0.0f, 0.0f);
            renderer->Reset();
            renderer->SetMaterialCount(1);
            renderer->SetMaterialPPtr(0, PPtr<Material>(particleMaterial.get()));
            renderer->m_UVAnimation.xTile = 2;
            renderer->m_UVAnimation.yTile = 2;
            int32_t emberID = -109000;
            for (Object* object : std::initializer_list<Object*>{gameObject.get(), transform.get(), emitter.get(),
                                                                 animator.get(), renderer.get()})
            {
                object->SetInstanceID(emberID);
                emberID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
            gameObject->SetActive(true);
            made.push_back(std::move(gameObject));
            made.push_back(std::move(transform));
            made.push_back(std::move(emitter));
            made.push_back(std::move(animator));
            made.push_back(std::move(renderer));
        }
        made.push_back(std::move(particleMaterial));
    }

    // With effects the scene also holds "Dawn", a cube drawn with "Sample Dawn": a procedural
    // material of the "dawn" prototype of "Sample Surfaces" (SampleDawnPackage) whose gradient
    // output "Sample Dawn Gradient" the procedural texture system generates while the scene
    // loads, and again as the game time moves its "$time" (every kSampleDawnUpdateRate ms).
    if (withEffects)
    {
        Object* dawnShader = nullptr;
        for (const auto& object : settings.others)
            if (object->GetClassID() == Shader::kClassID && object->GetName() == std::string("Diffuse"))
                dawnShader = object.get();
        auto surfaces = std::make_unique<SubstanceArchive>(kMemBaseObject, ObjectCreationMode::Default);
        surfaces->SetName("Sample Surfaces");
        surfaces->SetPackageData(proceduralkit::WritePackage(procedural_fixtures::DawnPackage()));
        auto gradient = std::make_unique<ProceduralTexture>(kMemBaseObject, ObjectCreationMode::Default);
        gradient->SetName("Sample Dawn Gradient");
        gradient->SetSubstanceTextureUID(static_cast<uint64_t>(kSampleDawnOutput) << 32 | kSampleDawnOutput);
        gradient->SetFormat(1);
        gradient->SetMipmapCountSetting(1);
        // Its colours are the gradient's own, not a grey level.
        gradient->SetUsageMode(0);
        gradient->SetAlphaSourceIsGrayscale(false);
        auto dawn = std::make_unique<ProceduralMaterial>(kMemBaseObject, ObjectCreationMode::Default);
        dawn->Reset();
        dawn->SetName("Sample Dawn");
        dawn->SetPrototypeName("dawn");
        dawn->SetLoadingBehavior(1);
        dawn->SetFlags(ProceduralMaterial::kFlagAnimated);
        dawn->SetAnimationUpdateRate(kSampleDawnUpdateRate);
        dawn->GetInputs() = procedural_fixtures::PrototypeInputs("dawn", true);
        for (SubstanceInput& input : dawn->GetInputs())
            input.AddAlteredTexture(kSampleDawnOutput);
        auto dawnObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto dawnTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto dawnFilter = std::make_unique<MeshFilter>(kMemBaseObject, ObjectCreationMode::Default);
        auto dawnRenderer = std::make_unique<MeshRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        int32_t dawnID = kSampleDawnFirstID;
        // The texture and the package come first: the material finds them when it wakes on the
        // loading thread.
        const std::initializer_list<Object*> dawnObjects = {surfaces.get(), gradient.get(), dawn.get(), dawnObject.get(),
                                                            dawnTransform.get(), dawnFilter.get(), dawnRenderer.get()};
        for (Object* object : dawnObjects)
        {
            object->SetInstanceID(dawnID);
            dawnID -= 2;
            object->SetPersistent(true);
        }
        gradient->SetMaterialPPtr(PPtr<ProceduralMaterial>(dawn.get()));
        dawn->SetPackage(surfaces.get());
        dawn->GetTextureReferences().push_back(PPtr<ProceduralTexture>(gradient.get()));
        dawn->SetShader(static_cast<Shader*>(dawnShader));
        dawn->SetTexture(FastPropertyName::FromString("_MainTex"), gradient.get());
        dawn->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        dawnObject->SetName("Dawn");
        dawnObject->AddComponentEntry(dawnTransform.get());
        dawnObject->AddComponentEntry(dawnFilter.get());
        dawnObject->AddComponentEntry(dawnRenderer.get());
        dawnTransform->Reset();
        dawnTransform->SetLocalPosition(kSampleDawnPosition);
        dawnTransform->SetLocalScale(Vector3f(0.7f, 0.7f, 0.7f));
        // Turned a little, so that two faces show.
        dawnTransform->SetLocalRotation(Quaternionf(0.0f, 0.2588190f, 0.0f, 0.9659258f));
        dawnFilter->SetSharedMesh(PPtr<Mesh>(moverMesh));
        dawnRenderer->Reset();
        dawnRenderer->SetMaterialCount(1);
        dawnRenderer->SetMaterialPPtr(0, PPtr<Material>(dawn.get()));
        for (Object* object : dawnObjects)
            writer.AddObject(pathID++, *object);
        dawnObject->SetActive(true);
        made.push_back(std::move(surfaces));
        made.push_back(std::move(gradient));
        made.push_back(std::move(dawn));
        made.push_back(std::move(dawnObject));
        made.push_back(std::move(dawnTransform));
        made.push_back(std::move(dawnFilter));
        made.push_back(std::move(dawnRenderer));
    }

    // With effects the scene also holds "Arm": a skinned strip two units long on two bones, the
    // lower ("Arm Lower") at the arm's origin and the upper ("Arm Upper") one unit up, which the
    // BoneTurner script turns about z.
    std::unique_ptr<Mesh> armMesh;
    if (withEffects)
    {
        armMesh = std::make_unique<Mesh>(kMemBaseObject, ObjectCreationMode::Default);
        MeshGeometry geometry;
        std::vector<BoneInfluence> skin;
        constexpr int kSegments = 4;
        for (int i = 0; i <= kSegments; ++i)
        {
            const float y = 2.0f * static_cast<float>(i) / kSegments;
            for (float x : {-0.2f, 0.2f})
            {
                geometry.positions.push_back(Vector3f(x, y, 0.0f));
                geometry.normals.push_back(Vector3f(0.0f, 0.0f, -1.0f));
                BoneInfluence influence;
                influence.weight[0] = 1.0f;
                influence.boneIndex[0] = 2 * i > kSegments ? 1 : 0;
                skin.push_back(influence);
            }
        }
        std::vector<uint16_t> indices;
        for (int i = 0; i < kSegments; ++i)
        {
            const uint16_t b = static_cast<uint16_t>(2 * i);
            indices.insert(indices.end(), {b, uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 3)});
        }
        geometry.subMeshes.push_back(indices);
        armMesh->GetSkin() = skin;
        Matrix4x4f lowerPose, upperPose;
        upperPose.SetTranslate(Vector3f(0.0f, -1.0f, 0.0f));
        armMesh->GetBindPoses() = {lowerPose, upperPose};
        AssignMeshGeometry(*armMesh, geometry);
        armMesh->SetName("Sample Arm");
        armMesh->SetInstanceID(standInID);
        standInID -= 2;
        armMesh->SetPersistent(true);
        writer.AddObject(pathID++, *armMesh);

        auto arm = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto armTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto skinned = std::make_unique<SkinnedMeshRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        auto lower = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto lowerTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto upper = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto upperTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto turner = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference reference(boneTurner.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        turner->VirtualTransferRemap(remapper);
        arm->SetName("Arm");
        lower->SetName("Arm Lower");
        upper->SetName("Arm Upper");
        arm->AddComponentEntry(armTransform.get());
        arm->AddComponentEntry(skinned.get());
        lower->AddComponentEntry(lowerTransform.get());
        upper->AddComponentEntry(upperTransform.get());
        upper->AddComponentEntry(turner.get());
        for (Transform* transform : {armTransform.get(), lowerTransform.get(), upperTransform.get()})
            transform->Reset();
        armTransform->SetLocalPosition(Vector3f(-2.0f, 0.0f, 0.0f));
        upperTransform->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
        lowerTransform->SetParentLinkInternal(armTransform.get());
        armTransform->AppendChildEntry(lowerTransform.get());
        upperTransform->SetParentLinkInternal(lowerTransform.get());
        lowerTransform->AppendChildEntry(upperTransform.get());
        Object* const objects[] = {arm.get(), armTransform.get(), skinned.get(), lower.get(), lowerTransform.get(),
                                   upper.get(), upperTransform.get(), turner.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        skinned->Reset();
        skinned->SetMesh(PPtr<Mesh>(armMesh.get()));
        skinned->SetBones({PPtr<Transform>(lowerTransform.get()), PPtr<Transform>(upperTransform.get())});
        skinned->SetRootBone(PPtr<Transform>(lowerTransform.get()));
        skinned->SetUpdateWhenOffscreen(true);
        writer.AddObject(pathID++, boneTurner);
        for (Object* object : objects)
            writer.AddObject(pathID++, *object);
        for (GameObject* gameObject : {arm.get(), lower.get(), upper.get()})
            gameObject->SetActive(true);
        made.push_back(std::move(arm));
        made.push_back(std::move(armTransform));
        made.push_back(std::move(skinned));
        made.push_back(std::move(lower));
        made.push_back(std::move(lowerTransform));
        made.push_back(std::move(upper));
        made.push_back(std::move(upperTransform));
        made.push_back(std::move(turner));
    }

    AudioClip music(kMemBaseObject, ObjectCreationMode::Default);
    AudioClip tap(kMemBaseObject, ObjectCreationMode::Default);
    if (withSound)
    {
        writer.AddObject(pathID++, soundPlayer);
        for (auto [clip, name, samples] : {std::tuple{&music, "Sample Music", SampleMusicSamples()},
                                           std::tuple{&tap, "Sample Tap", SampleTapSamples()}})
        {
            clip->SetInstanceID(standInID);
            standInID -= 2;
            clip->SetName(name);
            const std::vector<uint8_t> wav = SampleWavBytes(samples);
            clip->SetData(wav.data(), wav.size(), true, false, AudioClip::kDecompressOnLoad, 20, 0);
            clip->SetPersistent(true);
            writer.AddObject(pathID++, *clip);
        }
        if (resources != nullptr)
            resources->AddResource(ToLowerASCII(kSampleTapResourcePath), PPtr<Object>(tap.GetInstanceID()));

        auto ears = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto earsTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto listener = std::make_unique<AudioListener>(kMemBaseObject, ObjectCreationMode::Default);
        ears->SetName("Ears");
        ears->AddComponentEntry(earsTransform.get());
        ears->AddComponentEntry(listener.get());
        earsTransform->Reset();
        auto speaker = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto speakerTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto source = std::make_unique<AudioSource>(kMemBaseObject, ObjectCreationMode::Default);
        auto player = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        auto distortion = std::make_unique<AudioDistortionFilter>(kMemBaseObject, ObjectCreationMode::Default);
        distortion->Reset();
        distortion->SetDistortionLevel(0.0f);
        auto hall = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto hallTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto zone = std::make_unique<AudioReverbZone>(kMemBaseObject, ObjectCreationMode::Default);
        hall->SetName("Hall");
        hall->AddComponentEntry(hallTransform.get());
        hall->AddComponentEntry(zone.get());
        hallTransform->Reset();
        hallTransform->SetLocalPosition(kSampleHallPosition);
        zone->Reset();
        zone->SetReverbPreset(kSampleHallPreset);
        SampleScriptReference reference(soundPlayer.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        player->VirtualTransferRemap(remapper);
        speaker->SetName("Music");
        speaker->AddComponentEntry(speakerTransform.get());
        speaker->AddComponentEntry(source.get());
        speaker->AddComponentEntry(player.get());
        speaker->AddComponentEntry(distortion.get());
        speakerTransform->Reset();
        speakerTransform->SetLocalPosition(kSampleMusicPosition);
        source->Reset();
        source->SetClip(&music);
        source->SetLoop(true);
        source->SetVolume(kSampleMusicVolume);
        Object* const objects[] = {ears.get(),   earsTransform.get(), listener.get(), speaker.get(),
                                   speakerTransform.get(), source.get(), player.get(), distortion.get(),
                                   hall.get(),   hallTransform.get(), zone.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        ears->SetActive(true);
        speaker->SetActive(true);
        hall->SetActive(true);
        made.push_back(std::move(ears));
        made.push_back(std::move(earsTransform));
        made.push_back(std::move(listener));
        made.push_back(std::move(speaker));
        made.push_back(std::move(speakerTransform));
        made.push_back(std::move(source));
        made.push_back(std::move(player));
        made.push_back(std::move(distortion));
        made.push_back(std::move(hall));
        made.push_back(std::move(hallTransform));
        made.push_back(std::move(zone));

        // "Camera View", whose script shows the device's camera on a small quad.
        writer.AddObject(pathID++, cameraView);
        auto viewer = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto viewerTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto viewerScript = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        // The script reference first: it fills every null reference, the game object's too.
        SampleScriptReference viewerReference(cameraView.GetInstanceID());
        PPtrRemapper viewerRemapper(kTransferNoFlags, true, viewerReference);
        viewerScript->VirtualTransferRemap(viewerRemapper);
        viewer->SetName("Camera View");
        viewer->AddComponentEntry(viewerTransform.get());
        viewer->AddComponentEntry(viewerScript.get());
        viewerTransform->Reset();
        int32_t viewerID = kSampleCameraViewFirstID - 2;
        for (Object* object : std::initializer_list<Object*>{viewer.get(), viewerTransform.get(), viewerScript.get()})
        {
            object->SetInstanceID(viewerID);
            viewerID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        viewer->SetActive(true);
        made.push_back(std::move(viewer));
        made.push_back(std::move(viewerTransform));
        made.push_back(std::move(viewerScript));
    }

    // The scene's baked occlusion: two rooms joined by an open portal ("Sample Portal"), listed
    // without renderers (their static slots stay empty), and an occlusion area around the camera.
    if (withEffects)
    {
        auto portalObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto portalTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto portal = std::make_unique<OcclusionPortal>(kMemBaseObject, ObjectCreationMode::Default);
        portalObject->SetName("Sample Portal");
        portalObject->AddComponentEntry(portalTransform.get());
        portalObject->AddComponentEntry(portal.get());
        portalTransform->Reset();
        portalTransform->SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
        portal->SetSize(Vector3f(4.0f, 4.0f, 1.0f));
        auto areaObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto areaTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto area = std::make_unique<OcclusionArea>(kMemBaseObject, ObjectCreationMode::Default);
        areaObject->SetName("Sample Occlusion Area");
        areaObject->AddComponentEntry(areaTransform.get());
        areaObject->AddComponentEntry(area.get());
        areaTransform->Reset();
        area->Reset();
        area->SetSize(Vector3f(60.0f, 60.0f, 30.0f));
        area->SetCenter(Vector3f(0.0f, 0.0f, -5.0f));
        auto settings = std::make_unique<SceneSettings>(kMemManager, ObjectCreationMode::Default);
        // The movers' baked light probes: a box of eight around them, brighter higher up.
        auto probes = std::make_unique<LightProbes>(kMemBaseObject, ObjectCreationMode::Default);
        probes->SetName("Sample Light Probes");
        const float moverSpan = static_cast<float>(std::max(moverCount, 1));
        light_probe_fixture::Load(*probes, light_probe_fixture::MakeBoxProbes(
                                               -1, light_probe_fixture::HullRays::Diagonal,
                                               Vector3f(0.0f, moverSpan * 0.5f - 0.5f, 0.0f), moverSpan + 1.0f,
                                               [](int j, const Vector3f& p) {
                                                   return j < 3 ? 0.4f + 0.05f * p.y + 0.1f * j : 0.0f;
                                               }));
        auto lightmaps = std::make_unique<LightmapSettings>(kMemManager, ObjectCreationMode::Default);
        Object* const objects[] = {portalObject.get(), portalTransform.get(), portal.get(),
                                   areaObject.get(),   areaTransform.get(),   area.get(),
                                   settings.get(),     probes.get(),          lightmaps.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        const std::vector<uint8_t> occlusionBytes = WriteTwoRoomOcclusion(0);
        settings->SetOcclusionBytes(occlusionBytes.data(), occlusionBytes.size());
        settings->GetPVSPortals().push_back(PPtr<OcclusionPortal>(portal->GetInstanceID()));
        lightmaps->SetLightProbesReference(PPtr<LightProbesClassName>(probes->GetInstanceID()));
        for (Object* object : objects)
            writer.AddObject(pathID++, *object);
        portalObject->SetActive(true);
        areaObject->SetActive(true);
        made.push_back(std::move(portalObject));
        made.push_back(std::move(portalTransform));
        made.push_back(std::move(portal));
        made.push_back(std::move(areaObject));
        made.push_back(std::move(areaTransform));
        made.push_back(std::move(area));
        made.push_back(std::move(settings));
        made.push_back(std::move(probes));
        made.push_back(std::move(lightmaps));
    }

    Texture2D ramp(kMemBaseObject, ObjectCreationMode::Default);
    ramp.SetInstanceID(standInID);
    standInID -= 2;
    ramp.SetName("Sample Ramp");
    ramp.InitTexture(6, 4, kTexFormatRGB24, Texture2D::kMipMapFlag, 1, 0);
    for (int i = 0; i < 6 * 4; ++i)
    {
        uint8_t* pixel = ramp.GetRawImageData() + i * 3;
        pixel[0] = static_cast<uint8_t>((i % 6) * 50);
        pixel[1] = static_cast<uint8_t>((i / 6) * 80);
        pixel[2] = 200;
    }
    ramp.RebuildMipMap();
    writer.AddObject(pathID++, ramp);

    // With effects, "Sample Sprite" shows the whole ramp (two units wide, its coordinates made
    // from its mapping at its awakening) on the object "Sprite".
    Sprite rampSprite(kMemBaseObject, ObjectCreationMode::Default);
    if (withEffects)
    {
        rampSprite.SetInstanceID(standInID);
        standInID -= 2;
        rampSprite.SetName("Sample Sprite");
        rampSprite.SetRect(Rectf(0, 0, 6, 4));
        rampSprite.SetPixelsToUnits(3);
        SpriteRenderData& data = rampSprite.GetRenderDataForWriting();
        data.texture = PPtr<Texture2D>(ramp.GetInstanceID());
        data.vertices = {{{-1, -2.0f / 3, 0}, {}}, {{1, -2.0f / 3, 0}, {}}, {{1, 2.0f / 3, 0}, {}}, {{-1, 2.0f / 3, 0}, {}}};
        data.indices = {0, 1, 2, 0, 2, 3};
        data.textureRect = Rectf(0, 0, 6, 4);
        data.settingsRaw = SpriteRenderData::kGenerateUVsBit;
        data.uvTransform = Vector4f(3, 3, 3, 2);
        rampSprite.SetPersistent(true);
        writer.AddObject(pathID++, rampSprite);

        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto renderer = std::make_unique<SpriteRenderer>(kMemBaseObject, ObjectCreationMode::Default);
        gameObject->SetName("Sprite");
        gameObject->AddComponentEntry(transform.get());
        gameObject->AddComponentEntry(renderer.get());
        transform->Reset();
        transform->SetLocalPosition(Vector3f(-2.0f, 0.5f, 0.0f));
        renderer->Reset();
        renderer->SetSprite(rampSprite.GetInstanceID());
        Object* const objects[] = {gameObject.get(), transform.get(), renderer.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        gameObject->SetActive(true);
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        made.push_back(std::move(renderer));

        // "Wind": a steady directional zone blowing along +x.
        auto windObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto windTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto wind = std::make_unique<WindZone>(kMemBaseObject, ObjectCreationMode::Default);
        windObject->SetName("Wind");
        windObject->AddComponentEntry(windTransform.get());
        windObject->AddComponentEntry(wind.get());
        windTransform->Reset();
        windTransform->SetLocalRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
        wind->SetWindMain(2.0f);
        wind->SetWindTurbulence(0.5f);
        wind->SetWindPulseMagnitude(0.0f);
        Object* const windObjects[] = {windObject.get(), windTransform.get(), wind.get()};
        for (Object* object : windObjects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        windObject->SetActive(true);
        made.push_back(std::move(windObject));
        made.push_back(std::move(windTransform));
        made.push_back(std::move(wind));
    }

    // PVRTC, which no Mesa driver samples: the device decodes it in software as it uploads.
    Texture2D blocks(kMemBaseObject, ObjectCreationMode::Default);
    blocks.SetInstanceID(standInID);
    standInID -= 2;
    blocks.SetName("Sample Blocks");
    blocks.InitTexture(8, 8, kTexFormatPVRTC_RGB4, 0, 1, 0);
    // Every block: no modulation (colour A only), colour A opaque (31, 16, 4), colour B zero.
    constexpr uint8_t kSampleBlock[8] = {0, 0, 0, 0, 0x08, 0xFE, 0, 0};
    for (int offset = 0; offset < blocks.GetCompleteImageSize(); offset += 8)
        std::memcpy(blocks.GetRawImageData() + offset, kSampleBlock, sizeof(kSampleBlock));
    writer.AddObject(pathID++, blocks);

    AnimationClip walk(kMemBaseObject, ObjectCreationMode::Default);
    walk.SetInstanceID(standInID);
    standInID -= 2;
    walk.SetName("Sample Walk");
    walk.SetCompressed(true);
    walk.SetAnimationType(AnimationClip::kGeneric);
    QuaternionCurve turn;
    turn.path = "Hips";
    for (int k = 0; k <= 3; ++k)
        turn.curve.AddKey(KeyframeTpl<Quaternionf>(k * 0.5f, Quaternionf(0.0f, std::sin(k * 0.25f), 0.0f, std::cos(k * 0.25f))));
    walk.GetRotationCurves().push_back(turn);
    AnimationEvent footstep;
    footstep.time = 0.75f;
    footstep.functionName = "Footstep";
    walk.GetEvents().push_back(footstep);
    // Compiled as the animator plays it: the walk's motion, root and a muscle in all three
    // curve forms.
    walk.SetMuscleClip(kinetra::builder::BuildClipMuscleConstant(kinetra::builder::SampleWalkClipDescription(),
                                                                 walk.GetAllocator()),
                       8192);
    writer.AddObject(pathID++, walk);

    // The animator's assets, read and awakened with the level: a humanoid avatar with the names
    // of its first bones, and the three-state sample controller whose every clip is the walk.
    Avatar avatar(kMemBaseObject, ObjectCreationMode::Default);
    avatar.SetInstanceID(standInID);
    standInID -= 2;
    avatar.SetName("Sample Avatar");
    const kinetra::builder::AvatarDescription humanoid = kinetra::builder::SampleHumanoidDescription();
    avatar.SetAvatarConstant(kinetra::builder::BuildAvatarConstant(humanoid, avatar.GetAllocator()));
    for (size_t i = 0; i < humanoid.skeleton.names.size() && i < 4; ++i)
        avatar.GetNameTable()[kinetra::builder::NameID(humanoid.skeleton.names[i])] = humanoid.skeleton.names[i];
    writer.AddObject(pathID++, avatar);
    AnimatorController controller(kMemBaseObject, ObjectCreationMode::Default);
    controller.SetInstanceID(standInID);
    standInID -= 2;
    controller.SetName("Sample Controller");
    kinetra::ControllerConstant* controllerConstant = kinetra::builder::BuildControllerConstant(
        kinetra::builder::SampleControllerDescription(3), controller.GetAllocator());
    controller.SetControllerConstant(controllerConstant);
    // As many clips as the leaves take.
    while (controller.GetAnimationClips().size() < 64 &&
           !kinetra::FindControllerConstantFault(*controllerConstant,
                                                 static_cast<uint32_t>(controller.GetAnimationClips().size()))
                .empty())
        controller.GetAnimationClips().push_back(PPtr<AnimationClip>(walk.GetInstanceID()));
    controller.GetNameTable()[kinetra::builder::NameID("Base Layer")] = "Base Layer";
    writer.AddObject(pathID++, controller);

    // "Walker": an animator playing the sample controller over the sample avatar on a small
    // hierarchy named after the avatar's first bones; the walk's root motion moves it along z.
    {
        auto walker = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto walkerTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto animator = std::make_unique<Animator>(kMemBaseObject, ObjectCreationMode::Default);
        auto hips = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto hipsTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto spine = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto spineTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        walker->SetName("Walker");
        hips->SetName("Hips");
        spine->SetName("Spine");
        walker->AddComponentEntry(walkerTransform.get());
        walker->AddComponentEntry(animator.get());
        hips->AddComponentEntry(hipsTransform.get());
        spine->AddComponentEntry(spineTransform.get());
        for (Transform* transform : {walkerTransform.get(), hipsTransform.get(), spineTransform.get()})
            transform->Reset();
        walkerTransform->SetLocalPosition(Vector3f{3.0f, 0.0f, 0.0f});
        hipsTransform->SetLocalPosition(Vector3f{0.0f, 1.0f, 0.0f});
        spineTransform->SetLocalPosition(Vector3f{0.0f, 0.1f, 0.0f});
        hipsTransform->SetParentLinkInternal(walkerTransform.get());
        walkerTransform->AppendChildEntry(hipsTransform.get());
        spineTransform->SetParentLinkInternal(hipsTransform.get());
        hipsTransform->AppendChildEntry(spineTransform.get());
        animator->Reset();
        animator->SetAvatar(PPtr<Avatar>(avatar.GetInstanceID()));
        animator->SetController(PPtr<RuntimeAnimatorController>(controller.GetInstanceID()));
        Object* const objects[] = {walker.get(), walkerTransform.get(), animator.get(), hips.get(),
                                   hipsTransform.get(), spine.get(), spineTransform.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        for (GameObject* gameObject : {walker.get(), hips.get(), spine.get()})
            gameObject->SetActive(true);
        made.push_back(std::move(walker));
        made.push_back(std::move(walkerTransform));
        made.push_back(std::move(animator));
        made.push_back(std::move(hips));
        made.push_back(std::move(hipsTransform));
        made.push_back(std::move(spine));
        made.push_back(std::move(spineTransform));
    }

    // "Waver": a legacy Animation component that plays the looping legacy clip "Sample Wave"
    // from its awakening, updated by the legacy animation manager every frame. The clip swings
    // the Waver's cube up and round and fades the red of its material (a copy made for its
    // renderer on the first write; the movers keep theirs) over kSampleWavePeriod seconds.
    AnimationClip wave(kMemBaseObject, ObjectCreationMode::Default);
    wave.SetInstanceID(standInID);
    standInID -= 2;
    wave.SetName("Sample Wave");
    wave.SetWrapMode(2);
    FloatCurve sway;
    sway.attribute = "m_Value";
    const Keyframe swayKeys[] = {Keyframe(0.0f, 0.0f), Keyframe(kSampleWavePeriod, 1.0f)};
    sway.curve.Assign(swayKeys, swayKeys + 2);
    wave.GetFloatCurves().push_back(sway);
    FloatCurve red;
    red.attribute = "_Color.r";
    red.classID = Material::kClassID;
    const Keyframe redKeys[] = {Keyframe(0.0f, 1.0f), Keyframe(kSampleWavePeriod, 0.2f)};
    red.curve.Assign(redKeys, redKeys + 2);
    wave.GetFloatCurves().push_back(red);
    Vector3Curve waverLift;
    KeyframeTpl<Vector3f> waverLiftKeys[2];
    waverLiftKeys[0].value = kSampleWaverPosition;
    waverLiftKeys[1].time = kSampleWavePeriod;
    waverLiftKeys[1].value = kSampleWaverPosition + Vector3f(0.0f, 0.8f, 0.0f);
    waverLift.curve.Assign(waverLiftKeys, waverLiftKeys + 2);
    wave.GetPositionCurves().push_back(waverLift);
    QuaternionCurve waverTurn;
    KeyframeTpl<Quaternionf> waverTurnKeys[2];
    waverTurnKeys[0].value = Quaternionf::identity();
    waverTurnKeys[1].time = kSampleWavePeriod;
    // Half a turn about the diagonal (1, 1, 0).
    waverTurnKeys[1].value = Quaternionf(0.70710678f, 0.70710678f, 0.0f, 0.0f);
    waverTurn.curve.Assign(waverTurnKeys, waverTurnKeys + 2);
    wave.GetRotationCurves().push_back(waverTurn);
    writer.AddObject(pathID++, wave);
    {
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto animation = std::make_unique<Animation>(kMemBaseObject, ObjectCreationMode::Default);
        gameObject->SetName("Waver");
        gameObject->AddComponentEntry(transform.get());
        gameObject->AddComponentEntry(animation.get());
        transform->Reset();
        transform->SetLocalPosition(kSampleWaverPosition);
        animation->SetClip(PPtr<AnimationClip>(wave.GetInstanceID()));
        animation->SetClips({PPtr<AnimationClip>(wave.GetInstanceID())});
        std::vector<Object*> objects = {gameObject.get(), transform.get(), animation.get()};
        // With effects the Waver shows a cube; without, only its transform moves.
        if (moverMesh != nullptr)
            addMeshComponents(*gameObject, *moverMesh, objects);
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        // With effects its script too, under an identity of its own so the objects after it
        // keep theirs.
        std::unique_ptr<MonoBehaviour> conductor;
        if (withEffects)
        {
            conductor = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            SampleScriptReference reference(waveConductor.GetInstanceID());
            PPtrRemapper remapper(kTransferNoFlags, true, reference);
            conductor->VirtualTransferRemap(remapper);
            gameObject->AddComponentEntry(conductor.get());
            writer.AddObject(pathID++, waveConductor);
            conductor->SetInstanceID(kSampleWaveConductorID);
            conductor->SetPersistent(true);
            writer.AddObject(pathID++, *conductor);
        }
        gameObject->SetActive(true);
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        made.push_back(std::move(animation));
        if (conductor != nullptr)
            made.push_back(std::move(conductor));
    }

    // With the kits, "Tap Target": a texture element without a texture (nothing is drawn) over the
    // middle fifth of the screen, found through the main camera's GUI layer; its Sample.TapTarget
    // script logs the mouse messages of a tap on it. Written last, so the objects above keep
    // their identities.
    if (withKits)
    {
        auto layer = std::make_unique<GUILayer>(kMemBaseObject, ObjectCreationMode::Default);
        mainCameraObject->AddComponentEntry(layer.get());
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto element = std::make_unique<GUITexture>(kMemBaseObject, ObjectCreationMode::Default);
        auto target = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference reference(tapTarget.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        target->VirtualTransferRemap(remapper);
        gameObject->SetName("Tap Target");
        gameObject->AddComponentEntry(transform.get());
        gameObject->AddComponentEntry(element.get());
        gameObject->AddComponentEntry(target.get());
        transform->Reset();
        transform->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
        transform->SetLocalScale(Vector3f(0.2f, 0.2f, 1.0f));
        writer.AddObject(pathID++, tapTarget);
        for (Object* object : {static_cast<Object*>(layer.get()), static_cast<Object*>(gameObject.get()), static_cast<Object*>(transform.get()),
                               static_cast<Object*>(element.get()), static_cast<Object*>(target.get())})
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        gameObject->SetActive(true);
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        made.push_back(std::move(element));
        made.push_back(std::move(target));
        made.push_back(std::move(layer));

        // "Tile Left" and "Tile Right": box colliders the pointer's ray finds, a quarter of the
        // screen in from either side at the camera's height, each with the Sample.TapTarget
        // script; nothing draws them.
        for (const auto& [tileName, x] : {std::pair{"Tile Left", -kSampleTileOffsetX}, std::pair{"Tile Right", kSampleTileOffsetX}})
        {
            auto tile = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
            auto tileTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
            auto box = std::make_unique<BoxCollider>(kMemBaseObject, ObjectCreationMode::Default);
            auto tileTarget = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
            SampleScriptReference tileReference(tapTarget.GetInstanceID());
            PPtrRemapper tileRemapper(kTransferNoFlags, true, tileReference);
            tileTarget->VirtualTransferRemap(tileRemapper);
            tile->SetName(tileName);
            tile->AddComponentEntry(tileTransform.get());
            tile->AddComponentEntry(box.get());
            tile->AddComponentEntry(tileTarget.get());
            tileTransform->Reset();
            tileTransform->SetLocalPosition(Vector3f(x, 1.0f, 0.0f));
            box->Reset();
            box->SetSize(kSampleTileSize);
            for (Object* object : {static_cast<Object*>(tile.get()), static_cast<Object*>(tileTransform.get()),
                                   static_cast<Object*>(box.get()), static_cast<Object*>(tileTarget.get())})
            {
                object->SetInstanceID(standInID);
                standInID -= 2;
                object->SetPersistent(true);
                writer.AddObject(pathID++, *object);
            }
            tile->SetActive(true);
            made.push_back(std::move(tile));
            made.push_back(std::move(tileTransform));
            made.push_back(std::move(box));
            made.push_back(std::move(tileTarget));
        }
    }

    // With effects, "Main Camera" carries the Sample.ImageEffect script, disabled: the E key
    // turns its warm tint on. Written after the tiles, so the objects above keep their identities.
    if (withEffects)
    {
        auto effect = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference reference(imageEffect.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        effect->VirtualTransferRemap(remapper);
        effect->SetEnabled(false);
        mainCameraObject->AddComponentEntry(effect.get());
        writer.AddObject(pathID++, imageEffect);
        effect->SetInstanceID(standInID);
        standInID -= 2;
        effect->SetPersistent(true);
        writer.AddObject(pathID++, *effect);
        made.push_back(std::move(effect));
    }

    // With the kits, "Board Camera": an orthographic camera far right of the scene over "Board c r",
    // a grid of 2D box tiles on a layer only that camera sees (nothing of theirs is drawn), each
    // with the Sample.TapTarget script, so a tap on a tile reaches its script through the 2D ray
    // intersection. Written last, so the objects above keep their identities.
    if (withKits)
    {
        auto cameraObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto cameraTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto camera = std::make_unique<Camera>(kMemBaseObject, ObjectCreationMode::Default);
        cameraObject->SetName("Board Camera");
        cameraObject->AddComponentEntry(cameraTransform.get());
        cameraObject->AddComponentEntry(camera.get());
        cameraTransform->Reset();
        cameraTransform->SetLocalPosition(Vector3f(kSampleBoardCenter.x, kSampleBoardCenter.y, -10.0f));
        camera->Reset();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kSampleBoardOrthographicSize);
        camera->SetClearFlags(kCameraClearNothing);
        camera->SetCullingMask(1u << kSampleBoardLayer);
        camera->SetDepth(1.0f);
        for (Object* object : {static_cast<Object*>(cameraObject.get()), static_cast<Object*>(cameraTransform.get()),
                               static_cast<Object*>(camera.get())})
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
            writer.AddObject(pathID++, *object);
        }
        cameraObject->SetActive(true);
        made.push_back(std::move(cameraObject));
        made.push_back(std::move(cameraTransform));
        made.push_back(std::move(camera));
        for (int32_t row = 0; row < kSampleBoardSide; ++row)
        {
            for (int32_t column = 0; column < kSampleBoardSide; ++column)
            {
                auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
                auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
                auto tile = std::make_unique<BoxCollider2D>(kMemBaseObject, ObjectCreationMode::Default);
                auto script = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
                SampleScriptReference reference(tapTarget.GetInstanceID());
                PPtrRemapper remapper(kTransferNoFlags, true, reference);
                script->VirtualTransferRemap(remapper);
                gameObject->SetName(("Board " + std::to_string(column) + " " + std::to_string(row)).c_str());
                gameObject->SetLayer(kSampleBoardLayer);
                gameObject->AddComponentEntry(transform.get());
                gameObject->AddComponentEntry(tile.get());
                gameObject->AddComponentEntry(script.get());
                transform->Reset();
                transform->SetLocalPosition(SampleBoardTilePosition(column, row));
                tile->Reset();
                // A hair smaller than the pitch, so that a tap on a seam is on one tile only.
                tile->SetSize(Vector2f(0.96f, 0.96f));
                for (Object* object : {static_cast<Object*>(gameObject.get()), static_cast<Object*>(transform.get()),
                                       static_cast<Object*>(tile.get()), static_cast<Object*>(script.get())})
                {
                    object->SetInstanceID(standInID);
                    standInID -= 2;
                    object->SetPersistent(true);
                    writer.AddObject(pathID++, *object);
                }
                gameObject->SetActive(true);
                made.push_back(std::move(gameObject));
                made.push_back(std::move(transform));
                made.push_back(std::move(tile));
                made.push_back(std::move(script));
            }
        }
    }

    // "Flip Tile": an animator whose controller "Tile Controller" rests in "Rest" until the
    // TileFlipper script beside it triggers "Flip"; a 0.2 transition then blends into "Flip",
    // whose clip turns the child "Tile" (a flat bar, shown with effects) a quarter turn about z
    // over kSampleFlipDuration seconds and holds it there, calling "Halfway" and "Flipped" on the
    // way. Written with identities of its own.
    if (withFlipTile)
    {
        int32_t flipID = kSampleFlipTileFirstID - 2;
        int32_t flipPathID = 126000;
        auto addFlipObject = [&](Object& object) {
            object.SetInstanceID(flipID);
            flipID -= 2;
            object.SetPersistent(true);
            writer.AddObject(flipPathID++, object);
        };
        writer.AddObject(flipPathID++, tileFlipper);
        const GenericBinding tileRotation{ComputeCrc32("Tile"), 2, PPtr<Object>(), Transform::kClassID, 0, 0};
        auto rest = std::make_unique<AnimationClip>(kMemBaseObject, ObjectCreationMode::Default);
        auto flip = std::make_unique<AnimationClip>(kMemBaseObject, ObjectCreationMode::Default);
        rest->SetName("Tile Rest");
        flip->SetName("Tile Flip");
        kinetra::builder::ClipDescription restCurves;
        restCurves.constantCurves = {0.0f, 0.0f, 0.0f, 1.0f};
        restCurves.loopTime = true;
        kinetra::builder::ClipDescription flipCurves;
        flipCurves.stopTime = kSampleFlipDuration;
        flipCurves.denseCurves.resize(4);
        const int flipFrames = static_cast<int>(std::lround(kSampleFlipDuration * flipCurves.denseSampleRate));
        for (int f = 0; f <= flipFrames; ++f)
        {
            const float half = 0.25f * 3.14159265f * static_cast<float>(f) / static_cast<float>(flipFrames);
            const float rotation[4] = {0.0f, 0.0f, std::sin(half), std::cos(half)};
            for (int c = 0; c < 4; ++c)
                flipCurves.denseCurves[static_cast<size_t>(c)].push_back(rotation[c]);
        }
        // Events halfway through the flip and at its end.
        for (const auto& [time, name] : {std::pair{0.5f * kSampleFlipDuration, "Halfway"}, std::pair{kSampleFlipDuration, "Flipped"}})
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = name;
            flip->GetEvents().push_back(event);
        }
        for (auto& [clip, curves] : {std::pair{rest.get(), &restCurves}, std::pair{flip.get(), &flipCurves}})
        {
            clip->SetAnimationType(AnimationClip::kGeneric);
            clip->SetMuscleClip(kinetra::builder::BuildClipMuscleConstant(*curves, clip->GetAllocator()), 4096);
            clip->GetBindingConstant().genericBindings.push_back(tileRotation);
            addFlipObject(*clip);
        }

        using namespace kinetra::builder;
        ControllerDescription description;
        description.parameters = {{NameID("Flip"), kinetra::kTriggerType, 0.0f, 0, false},
                                  {NameID("Speed"), kinetra::kFloatType, 1.0f, 0, false}};
        description.layers.resize(1);
        description.stateMachines.resize(1);
        StateMachineDescription& machine = description.stateMachines[0];
        machine.states.resize(2);
        const char* const stateNames[2] = {"Rest", "Flip"};
        for (uint32_t i = 0; i < 2; ++i)
        {
            StateDescription& state = machine.states[i];
            state.nameID = NameID(stateNames[i]);
            state.pathID = NameID(std::string("Base Layer.") + stateNames[i]);
            state.loop = i == 0;
            BlendTreeDescription tree;
            tree.nodes.resize(1);
            tree.nodes[0].clipID = NameID(stateNames[i]);
            state.blendTrees.push_back(tree);
        }
        TransitionDescription toFlip;
        toFlip.destinationState = 1;
        toFlip.duration = kSampleFlipTransition;
        toFlip.conditions.push_back({kinetra::kConditionIf, NameID("Flip"), 0.0f, 0.0f});
        machine.states[0].transitions.push_back(toFlip);
        auto controller = std::make_unique<AnimatorController>(kMemBaseObject, ObjectCreationMode::Default);
        controller->SetName("Tile Controller");
        controller->SetControllerConstant(BuildControllerConstant(description, controller->GetAllocator()));
        for (const char* name : {"Base Layer", "Rest", "Flip", "Base Layer.Rest", "Base Layer.Flip", "Speed"})
            controller->GetNameTable()[NameID(name)] = name;
        controller->GetAnimationClips() = {PPtr<AnimationClip>(rest.get()), PPtr<AnimationClip>(flip.get())};
        addFlipObject(*controller);

        auto tile = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto tileTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto animator = std::make_unique<Animator>(kMemBaseObject, ObjectCreationMode::Default);
        auto flipper = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        auto bar = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto barTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        SampleScriptReference reference(tileFlipper.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        flipper->VirtualTransferRemap(remapper);
        tile->SetName("Flip Tile");
        bar->SetName("Tile");
        tile->AddComponentEntry(tileTransform.get());
        tile->AddComponentEntry(animator.get());
        tile->AddComponentEntry(flipper.get());
        bar->AddComponentEntry(barTransform.get());
        tileTransform->Reset();
        barTransform->Reset();
        tileTransform->SetLocalPosition(kSampleFlipTilePosition);
        barTransform->SetLocalScale(Vector3f(1.2f, 0.4f, 0.2f));
        barTransform->SetParentLinkInternal(tileTransform.get());
        tileTransform->AppendChildEntry(barTransform.get());
        animator->Reset();
        animator->SetController(PPtr<RuntimeAnimatorController>(controller.get()));
        std::vector<Object*> barObjects = {bar.get(), barTransform.get()};
        if (moverMesh != nullptr)
            addMeshComponents(*bar, *moverMesh, barObjects);
        for (Object* object : {static_cast<Object*>(tile.get()), static_cast<Object*>(tileTransform.get()),
                               static_cast<Object*>(animator.get()), static_cast<Object*>(flipper.get())})
            addFlipObject(*object);
        for (Object* object : barObjects)
            addFlipObject(*object);
        tile->SetActive(true);
        bar->SetActive(true);
        made.push_back(std::move(tile));
        made.push_back(std::move(tileTransform));
        made.push_back(std::move(animator));
        made.push_back(std::move(flipper));
        made.push_back(std::move(bar));
        made.push_back(std::move(barTransform));
        made.push_back(std::move(controller));
        made.push_back(std::move(rest));
        made.push_back(std::move(flip));
    }

    if (withEffects && withBodies)
        AddSampleClothFlag(writer, diffuse.get(), made);

    std::vector<uint8_t> bytes = writer.Write();
    // Components before their game objects, as on a stack.
    while (!made.empty())
        made.pop_back();
    return bytes;
}
