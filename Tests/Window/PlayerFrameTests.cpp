// The player program run whole: the frame it presented saved as PNG, and the same frame on the
// screen of a window under a private X server.
#include "Classes/KestoLastFrameCapture.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoTestCard.h"
#include "Game/Sample/SampleTerrainPlace.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostProcessExit.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Window/ChildProcess.h"
#include "Tests/Window/VirtualDisplay.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace
{
// The leak a windowed player may have that is not ours: SDL's session-bus connection loses a
// block inside libdbus.
std::string WindowedPlayerLeakSuppressions()
{
    return "leak:libdbus-1.so\n";
}

constexpr int kProgramTimeoutMilliseconds = 120000;
constexpr int kServerTimeoutMilliseconds = 20000;
constexpr int kFrames = 6;
// What the sample scene's last frame draws with the clock pinned: the sky's six faces, the floor
// (200 triangles), the movers' cubes, the Waver's cube, the flip tile's bar (drawn and cast), the mesh maker's two quads, the text maker's line, the
// sprite, the trail (two triangles more with every frame), the immediate-mode GUI's glyphs and
// button, the GUI kit's batches, and the effects: "Sparks" and "Streaks" as quads (two draws: spread by
// their shapes, the two no longer sort side by side; "Burst"'s twelve quads join them), "Chunks" as cube copies; the post on the floor, the spot lights' additive passes (the stage light's over the floor and one cube), and
// the casters drawn into the sun's and the spot light's shadow maps; the overlay canvas's swatches (three quads) and laid-out list (nine quads, in the same batch);
// and the glows: the floor again under the projector, the two halos in one strip and the lens flare's three quads.
// The text mesh's word adds its five quads; the legacy "Embers" one draw of its 21 quads; the flip
// tile its bar; the procedural cube "Dawn" draws in the scene and in the sun's shadow map; the
// image gallery's sliced, tiled and filled images and its masked window add four draws; the UI
// title adds two: its backdrop quad and its seven glyph quads with four outline and five shadow
// copies each (70 quads); the clear tap image of the UI's event system one more quad; the cloth
// flag's 48 triangles draw in the scene and in the sun's shadow map. The control panel's 21 images
// (the panel, the button, the check box and its mark, the slider's body, track, fill and handle,
// the list's masked view and ten rows, the scroll bar and its handle) and one more quad for the
// mask add four draws, the masked list drawing apart from the rest; the input panel's panel and
// field quads, its caption's eight glyphs and its placeholder's nine (19 quads) join the UI's
// batches. The canvas painter's seven quads add five draws (its backdrop and red quad join the
// canvas's batch of white elements; the checker, the mask, its child, the mask's closing quad and
// the nested canvas's quad draw apart); the burst's twelve particles join the particles' batch.
// The terrain's hills, far enough for coarse patches at 200 rows, add three draws of one splat
// pass (1962 triangles, their strips' joining triangles counted); the sliding door on them one
// cube (12 triangles). Their meadow adds 46 draws of grass and stone patches within the detail
// distance (13,820 triangles: two a tuft, twelve a stone).
constexpr int kSampleSceneDrawCalls = 118;
constexpr int kSampleSceneTriangles = 18168;

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

bool ReadPNG(const std::string& path, Image& image, std::string& error)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
    {
        error = reader.message;
        return false;
    }
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.rgba.assign(PNG_IMAGE_SIZE(reader), 0);
    if (!png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr))
    {
        error = reader.message;
        return false;
    }
    return true;
}

// The number of pixels whose colour differs (alpha aside: a window has none), and where the first is.
std::string DescribeDifferences(const Image& expected, const Image& actual)
{
    if (expected.width != actual.width || expected.height != actual.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < expected.height; ++y)
    {
        for (int x = 0; x < expected.width; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(expected.width) + x) * 4;
            if (std::equal(expected.rgba.begin() + at, expected.rgba.begin() + at + 3, actual.rgba.begin() + at))
                continue;
            if (differing++ == 0)
                first << " first at (" << x << ", " << y << "): " << int(actual.rgba[at]) << ","
                      << int(actual.rgba[at + 1]) << "," << int(actual.rgba[at + 2]) << " instead of "
                      << int(expected.rgba[at]) << "," << int(expected.rgba[at + 1]) << ","
                      << int(expected.rgba[at + 2]);
        }
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ;" + first.str();
}

// Which frame's test card the image shows; -1 when none of the first frames' cards. The card
// changes with the frame, so a frame shown late or twice is told apart.
int TestCardFrameOf(const Image& image, int framesToTry)
{
    for (int frame = 0; frame < framesToTry; ++frame)
    {
        Image card{image.width, image.height, KestoTestCardPixels(image.width, image.height, frame)};
        if (DescribeDifferences(card, image).empty())
            return frame;
    }
    return -1;
}

class PlayerFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = std::make_unique<TemporaryDirectory>();
        std::string error;
        // The sample application as its text sources describe it, built by the content builder.
        const int status = RunProgram({KESTO_CONTENT_PROGRAM, "build", KESTO_SOURCE_DIR "/Data/Sample", *s_Folder / "App"},
                                      {}, *s_Folder / "build.log", kProgramTimeoutMilliseconds, error);
        s_AppWritten = status == 0;
        if (!s_AppWritten)
            s_AppError = "kesto-content build ended with " + std::to_string(status) + " " + error + "\n" +
                         TailOfFile(*s_Folder / "build.log", 20);
    }

    static void TearDownTestSuite() { s_Folder.reset(); }

    void SetUp() override { ASSERT_TRUE(s_AppWritten) << s_AppError; }

    // Runs the player on the sample application, with the test card unless told otherwise; its
    // exit status.
    int RunPlayer(const std::vector<std::string>& options, const std::vector<std::string>& environment,
                  bool testCard = true, int frames = kFrames)
    {
        std::vector<std::string> arguments = {KESTO_PLAYER_PROGRAM, "-app", *s_Folder / "App", "-frames",
                                              std::to_string(frames)};
        if (testCard)
            arguments.push_back("-testcard");
        arguments.insert(arguments.end(), options.begin(), options.end());
        // A data folder of the suite's own: what other builds left in the user's (program
        // binaries cached under the same texts among them) must not change the frames.
        std::vector<std::string> withDataFolder = environment;
        withDataFolder.push_back("KESTO_DATA_HOME=" + (*s_Folder / "UserData"));
        std::string error;
        const int status = RunProgram(arguments, WithPlayerSanitizerOptions(withDataFolder), m_Folder / "player.log",
                                      kProgramTimeoutMilliseconds, error);
        EXPECT_TRUE(error.empty()) << error;
        return status;
    }

    std::string PlayerLog() const { return TailOfFile(m_Folder / "player.log", 30); }

    // The "-input" option of a run whose first frame's H key hides the GUI drawn over the scene,
    // so that a frame of the whole scene shows its 3D content; `moreInput` adds the script's lines.
    std::vector<std::string> HidingOverlays(const std::string& moreInput = "")
    {
        m_Folder.WriteFile("hide.txt", "1 key press h\n" + moreInput);
        return {"-input", m_Folder / "hide.txt"};
    }

    struct Crop
    {
        int left, top, width, height;
    };

    // A 320 x 200 run on the pinned 0.02 clock, the overlays hidden: the crop of the frame shot at
    // `shotFrame` and of the last of `frames` against their goldens.
    void ExpectPinnedFramesMatchGoldens(int shotFrame, int frames, Crop crop, const char* shotGolden,
                                        const char* lastGolden)
    {
        constexpr int kWidth = 320, kHeight = 200;
        const std::string shot = m_Folder / "shot.png", last = m_Folder / "last.png";
        std::vector<std::string> options = {"-headless", "-frametime", "0.02", "-screen",
                                            std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1",
                                            "-screenshot", shot, "-screenshotframe", std::to_string(shotFrame),
                                            "-png", last};
        const std::vector<std::string> hiding = HidingOverlays();
        options.insert(options.end(), hiding.begin(), hiding.end());
        ASSERT_EQ(RunPlayer(options, {}, false, frames), 0) << PlayerLog();
        const std::filesystem::path goldens = std::filesystem::path(__FILE__).parent_path() / "Golden";
        for (const auto& [png, golden] : {std::pair{shot, shotGolden}, std::pair{last, lastGolden}})
        {
            SCOPED_TRACE(golden);
            Image frame;
            std::string error;
            ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
            ASSERT_EQ(frame.width, kWidth);
            ASSERT_EQ(frame.height, kHeight);
            std::vector<uint8_t> pixels;
            for (int y = crop.top; y < crop.top + crop.height; ++y)
                pixels.insert(pixels.end(), frame.rgba.begin() + (y * kWidth + crop.left) * 4,
                              frame.rgba.begin() + (y * kWidth + crop.left + crop.width) * 4);
            ExpectMatchesGoldenFrame((goldens / golden).string(), crop.width, crop.height, pixels);
        }
    }

    static std::unique_ptr<TemporaryDirectory> s_Folder;
    static bool s_AppWritten;
    static std::string s_AppError;
    TemporaryDirectory m_Folder;
};

std::unique_ptr<TemporaryDirectory> PlayerFrameTest::s_Folder;
bool PlayerFrameTest::s_AppWritten = false;
std::string PlayerFrameTest::s_AppError;

// Sizes whose rows and halves do not divide evenly catch row and origin faults in the read-back.
TEST_F(PlayerFrameTest, HeadlessRunSavesTheFrameItPresentedLast)
{
    const struct
    {
        int width, height;
    } screens[] = {{160, 240}, {75, 41}};
    for (const auto& screen : screens)
    {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(size);
        const std::string png = m_Folder / (size + ".png");
        ASSERT_EQ(RunPlayer({"-headless", "-screen", size + "@1", "-png", png}, {}), 0) << PlayerLog();
        Image frame;
        std::string error;
        ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
        EXPECT_EQ(frame.width, screen.width);
        EXPECT_EQ(frame.height, screen.height);
        // Not an early frame: the display link's frames come after the shell's first showing.
        EXPECT_GE(TestCardFrameOf(frame, kFrames + 4), kFrames);
    }
}

// "-screenshot" queues a request before a display-link frame and that frame's present stores it:
// an earlier card than the last one, at the screen's size; "-supersize 2" doubles both sides.
TEST_F(PlayerFrameTest, TheScreenshotOptionStoresTheFrameItNames)
{
    const std::string shot = m_Folder / "shot.png", last = m_Folder / "last.png", big = m_Folder / "big.png";
    ASSERT_EQ(RunPlayer({"-headless", "-screen", "75x41@1", "-screenshot", shot, "-screenshotframe", "3", "-png", last},
                        {}),
              0)
        << PlayerLog();
    Image image, lastImage;
    std::string error;
    ASSERT_TRUE(ReadPNG(shot, image, error)) << error;
    ASSERT_TRUE(ReadPNG(last, lastImage, error)) << error;
    EXPECT_EQ(image.width, 75);
    EXPECT_EQ(image.height, 41);
    const int card = TestCardFrameOf(image, kFrames + 4);
    EXPECT_GE(card, 0) << "the screenshot is a frame's card";
    EXPECT_LT(card, TestCardFrameOf(lastImage, kFrames + 4));

    ASSERT_EQ(RunPlayer({"-headless", "-screen", "75x41@1", "-screenshot", big, "-supersize", "2"}, {}), 0)
        << PlayerLog();
    ASSERT_TRUE(ReadPNG(big, image, error)) << error;
    EXPECT_EQ(image.width, 150);
    EXPECT_EQ(image.height, 82);
}

TEST_F(PlayerFrameTest, FrameThatCannotBeSavedEndsTheRunWithStatusOne)
{
    EXPECT_EQ(RunPlayer({"-headless", "-screen", "32x32@1", "-png", m_Folder / "missing-folder/frame.png"}, {}), 1);
    EXPECT_NE(PlayerLog().find("Could not save the frame to"), std::string::npos) << PlayerLog();
}

// The player's own path on the Metal device: launch chooses it, every frame takes a drawable,
// draws the test card through the device and commits; nothing misuses the layer or outlives it.
TEST_F(PlayerFrameTest, MetalRunDrawsEveryFrameThroughTheMetalDevice)
{
    ASSERT_EQ(RunPlayer({"-headless", "-metal", "-screen", "800x600@1"}, {}), 0) << PlayerLog();
    std::ifstream file(m_Folder / "player.log");
    std::stringstream log;
    log << file.rdbuf();
    const std::string text = log.str();
    EXPECT_NE(text.find("Init: screen size 800x600\nInitializing Metal device caps\n"), std::string::npos) << PlayerLog();
    // The display link's frames and the shell's own (first showing, last frame), each committed
    // and completed by the GPU before the end.
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(text, frames, std::regex("Metal frames: (\\d+) begun, (\\d+) completed"))) << PlayerLog();
    EXPECT_GE(std::stoi(frames[1]), kFrames);
    EXPECT_EQ(frames[1], frames[2]);
    // Each frame's card rectangles are one draw through the device's pipelines and buffers.
    std::smatch draws;
    ASSERT_TRUE(std::regex_search(text, draws, std::regex("Metal draws committed: (\\d+)"))) << PlayerLog();
    EXPECT_GE(std::stoi(draws[1]), kFrames);
    EXPECT_NE(text.find("Metal objects alive at exit: 0"), std::string::npos) << PlayerLog();
    EXPECT_EQ(text.find("Metal validation"), std::string::npos) << PlayerLog();
}

// The sample frame on the Metal device: its meshes, immediate quad and text go through the
// device's vertex buffers, descriptors and pipelines without misusing the layer.
TEST_F(PlayerFrameTest, MetalSampleFrameDrawsItsMeshesAndTextThroughTheMetalDevice)
{
    ASSERT_EQ(RunPlayer({"-headless", "-metal", "-sampleframe", "-screen", "160x120@1"}, {}), 0) << PlayerLog();
    std::ifstream file(m_Folder / "player.log");
    std::stringstream log;
    log << file.rdbuf();
    const std::string text = log.str();
    std::smatch draws;
    ASSERT_TRUE(std::regex_search(text, draws, std::regex("Metal draws committed: (\\d+)"))) << PlayerLog();
    EXPECT_GE(std::stoi(draws[1]), 3 * kFrames) << "the cube, the quad and the text each frame";
    EXPECT_NE(text.find("Metal objects alive at exit: 0"), std::string::npos) << PlayerLog();
    EXPECT_EQ(text.find("Metal validation"), std::string::npos) << PlayerLog();
    EXPECT_EQ(text.find("Error creating pipeline state"), std::string::npos) << PlayerLog();
}

// The sample scene on Metal: its camera, light, meshes, skybox and GUI draw through the device
// (passes without programs through generated programs) every frame, and with -png every frame is
// read back through the device's screenshot, which shows the camera's clear colour (the
// recording layer clears but does not rasterise).
TEST_F(PlayerFrameTest, MetalSampleSceneIsReadBackThroughTheScreenshot)
{
    constexpr int kWidth = 40, kHeight = 30;
    const std::string png = m_Folder / "metal.png";
    ASSERT_EQ(RunPlayer({"-headless", "-metal", "-screen", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1",
                         "-png", png},
                        {}, false),
              0)
        << PlayerLog();
    std::ifstream file(m_Folder / "player.log");
    std::stringstream log;
    log << file.rdbuf();
    const std::string text = log.str();
    std::smatch draws;
    ASSERT_TRUE(std::regex_search(text, draws, std::regex("Metal draws committed: (\\d+)"))) << PlayerLog();
    EXPECT_GE(std::stoi(draws[1]), 3 * kFrames) << "the scene's meshes and GUI each frame";
    EXPECT_NE(text.find("Metal objects alive at exit: 0"), std::string::npos) << PlayerLog();
    EXPECT_EQ(text.find("Metal validation"), std::string::npos) << PlayerLog();
    EXPECT_EQ(text.find("could not be made"), std::string::npos) << PlayerLog();
    EXPECT_EQ(text.find("Error creating pipeline state"), std::string::npos) << PlayerLog();
    // The camera view's texture, prepared for external frames, gets the camera's Metal textures.
    EXPECT_NE(text.find("first camera frame 352x288, playing True"), std::string::npos) << PlayerLog();
    Image frame;
    std::string error;
    ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    const uint8_t clear[4] = {49, 77, 121, 5};
    for (size_t pixel : {size_t(0), size_t(kWidth * kHeight - 1), size_t(kWidth * (kHeight / 2) + 7)})
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(frame.rgba[pixel * 4 + size_t(channel)], clear[channel]) << pixel << " " << channel;
}

// The sample scene on Metal at a rendering size below the screen's, with multisampling: every
// presented frame is resolved into the offscreen target and scaled onto the drawable, one draw
// more per frame than at the screen's size, and still nothing misuses the layer.
TEST_F(PlayerFrameTest, MetalOffscreenTargetIsScaledOntoTheDrawableEveryFrame)
{
    auto drawsOf = [this](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"-headless", "-metal", "-screen", "160x120@1"});
        EXPECT_EQ(RunPlayer(arguments, {}, false), 0) << PlayerLog();
        std::ifstream file(m_Folder / "player.log");
        std::stringstream log;
        log << file.rdbuf();
        const std::string text = log.str();
        EXPECT_NE(text.find("Metal objects alive at exit: 0"), std::string::npos) << PlayerLog();
        EXPECT_EQ(text.find("Metal validation"), std::string::npos) << PlayerLog();
        EXPECT_EQ(text.find("Assertion failure"), std::string::npos) << PlayerLog();
        // The log goes on from run to run: the last count is this run's.
        const std::regex committed("Metal draws committed: (\\d+)");
        int draws = -1;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), committed); match != std::sregex_iterator();
             ++match)
            draws = std::stoi((*match)[1]);
        EXPECT_GE(draws, 0) << PlayerLog();
        return draws;
    };
    const int screenSize = drawsOf({});
    const int offscreen = drawsOf({"-resolution", "80x60", "-antialiasing", "2"});
    EXPECT_GE(offscreen - screenSize, kFrames) << screenSize << " " << offscreen;
}

// "-camera": the first synthetic camera runs on the player's run loop and its last frame is
// drawn in the lower left quarter over the sample scene: colour bars there, the scene elsewhere.
TEST_F(PlayerFrameTest, CameraPictureIsShownInTheLowerLeftQuarter)
{
    constexpr int kWidth = 80, kHeight = 60;
    const std::string png = m_Folder / "camera.png";
    ASSERT_EQ(RunPlayer({"-headless", "-camera", "-screen", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1",
                         "-png", png},
                        {}, false),
              0)
        << PlayerLog();
    std::ifstream file(m_Folder / "player.log");
    std::stringstream log;
    log << file.rdbuf();
    std::smatch frames;
    const std::string text = log.str();
    ASSERT_TRUE(std::regex_search(text, frames, std::regex("Camera frames: (\\d+)"))) << PlayerLog();
    EXPECT_GE(std::stoi(frames[1]), 1);
    EXPECT_EQ(text.find("OpenGLES error"), std::string::npos) << PlayerLog();
    Image frame;
    std::string error;
    ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
    ASSERT_EQ(frame.width, kWidth);
    auto coloursIn = [&frame](int x0, int y0, int x1, int y1) {
        std::set<uint32_t> colours;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint8_t* pixel = &frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
                colours.insert(uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16);
            }
        return colours.size();
    };
    // Rows from the top: the bars' eight colours at several brightnesses below.
    EXPECT_GE(coloursIn(2, kHeight / 2 + 2, kWidth / 2 - 2, kHeight - 2), 8u);
}

TEST_F(PlayerFrameTest, WithoutTheMetalOptionThePlayerDrawsWithOpenGLES)
{
    ASSERT_EQ(RunPlayer({"-headless", "-screen", "64x64@1"}, {}), 0) << PlayerLog();
    std::ifstream file(m_Folder / "player.log");
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_EQ(log.str().find("Initializing Metal device caps"), std::string::npos);
    EXPECT_EQ(log.str().find("Metal frames"), std::string::npos);
}

// The sample frame: a lit, textured cube, an immediate quad and a line of text in the built-in
// font, drawn by the 3.0 device and, with version 3 refused, by the 2.0 device alike.
TEST_F(PlayerFrameTest, SampleFrameMatchesTheGoldenFrameOnBothDevices)
{
    constexpr int kWidth = 160, kHeight = 120;
    const std::string golden =
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_frame.png").string();
    const struct
    {
        const char* device;
        const char* created;
    } runs[] = {{"3.0", "Creating OpenGL ES 3.0 graphics device"}, {"2.0", "Creating OpenGLES2.0 graphics device"}};
    for (const auto& [device, created] : runs)
    {
        SCOPED_TRACE(device);
        const std::string png = m_Folder / "sample.png";
        std::vector<std::string> options = {"-headless", "-sampleframe", "-screen",
                                            std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png};
        if (std::string(device) == "2.0")
            options.push_back("-gles2");
        ASSERT_EQ(RunPlayer(options, {}), 0) << PlayerLog();
        std::ifstream file(m_Folder / "player.log");
        std::stringstream log;
        log << file.rdbuf();
        EXPECT_EQ(log.str().find("Couldn't load default font!"), std::string::npos) << PlayerLog();
        EXPECT_NE(log.str().find(created), std::string::npos) << PlayerLog();
        Image frame;
        std::string error;
        ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        ExpectMatchesGoldenFrame(golden, kWidth, kHeight, frame.rgba);
    }
}

// The sample scene as its camera draws it: the clear, then the sky's front face behind the
// scene (the game clock pinned, so that what moves is drawn at the same places), the overlays
// hidden.
TEST_F(PlayerFrameTest, TheSampleScenesCameraShowsItsSkybox)
{
    constexpr int kWidth = 48, kHeight = 72;
    const std::string png = m_Folder / "sky.png";
    std::vector<std::string> options = {"-headless", "-frametime", "0.02", "-screen",
                                        std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png};
    const std::vector<std::string> hiding = HidingOverlays();
    options.insert(options.end(), hiding.begin(), hiding.end());
    ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
    Image frame;
    std::string error;
    ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    ExpectMatchesGoldenFrame((std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_skybox.png").string(),
                             kWidth, kHeight, frame.rgba);
}

// The sample's "Waver" cube as its legacy animation poses it at two pinned frames (3 and the last,
// the game clock at 0.02 s a frame): risen, turned and faded from red by its clip. Only the part
// of the frame around the cube is compared, so that the rest of the scene can change alone.
TEST_F(PlayerFrameTest, TheWaversLegacyAnimationPosesItAtPinnedFrames)
{
    ExpectPinnedFramesMatchGoldens(3, kFrames, {190, 55, 104, 105}, "sample_waver_frame3.png", "sample_waver_last.png");
}

// The sample's "Flip Tile" as its animator poses it: at frame 35 half through the transition into
// "Flip" that its script triggered at frame 30 (a little turned), at frame 60 held at the flip's
// quarter turn (upright).
TEST_F(PlayerFrameTest, TheFlipTilesAnimatorPosesItAtPinnedFrames)
{
    ExpectPinnedFramesMatchGoldens(35, 60, {0, 44, 64, 60}, "sample_flip_tile_frame35.png",
                                   "sample_flip_tile_frame60.png");
}

// The sample's GUI drawn by its GUI camera over the scene: the status panel with its label and
// star from the atlas generated in code, and the play button, after a scripted tap on the button
// changed the label; the 3.0 device and, with version 3 refused, the 2.0 device draw it alike.
TEST_F(PlayerFrameTest, SampleGuiAfterAClickOnItsButtonMatchesTheGoldenFrameOnBothDevices)
{
    constexpr int kWidth = 320, kHeight = 480;
    const std::string golden = (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_gui.png").string();
    // The button covers the GUI's bottom-right corner; input counts from the bottom left.
    m_Folder.WriteFile("tap.txt", "2 touch 0 down 300 30\n4 touch 0 up 300 30\n");
    for (const char* device : {"3.0", "2.0"})
    {
        SCOPED_TRACE(device);
        const std::string png = m_Folder / "gui.png";
        std::vector<std::string> options = {"-headless", "-frametime", "0.02", "-screen", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1",
                                            "-input", m_Folder / "tap.txt", "-png", png};
        if (std::string(device) == "2.0")
            options.push_back("-gles2");
        ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
        std::ifstream file(m_Folder / "player.log");
        std::stringstream log;
        log << file.rdbuf();
        EXPECT_NE(log.str().find("Gui: frame "), std::string::npos) << PlayerLog();
        EXPECT_EQ(log.str().find("it is not drawn"), std::string::npos) << PlayerLog();
        Image frame;
        std::string error;
        ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        ExpectMatchesGoldenFrame(golden, kWidth, kHeight, frame.rgba);
    }
}

namespace
{
// The draw calls and triangles of the last frame a -framestats run printed; false when none.
bool LastFrameStats(const std::string& log, int& drawCalls, int& triangles)
{
    static const std::regex kLine("Frame [0-9]+: ([0-9]+) draw calls, ([0-9]+) triangles, [0-9]+ vertices");
    bool found = false;
    for (std::sregex_iterator it(log.begin(), log.end(), kLine), end; it != end; ++it)
    {
        drawCalls = std::stoi((*it)[1].str());
        triangles = std::stoi((*it)[2].str());
        found = true;
    }
    return found;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

// The draw calls and triangles of the sample scene's last frame through the forward loop, with
// its overlays, and with the E key's image effect one blit more; the 3.0 device and, with version
// 3 refused, the 2.0 device draw what the scene implies.
TEST_F(PlayerFrameTest, TheSampleSceneDrawsTheCallsItsObjectsImplyOnBothDevices)
{
    const struct
    {
        const char* device;
        const char* created;
    } devices[] = {{"3.0", "Creating OpenGL ES 3.0 graphics device"}, {"2.0", "Creating OpenGLES2.0 graphics device"}};
    const struct
    {
        const char* input;
        const char* logged;
        int moreDrawCalls, moreTriangles;
    } scenes[] = {{"", "", 0, 0}, {"2 key press e\n", "Input: frame 2 image effect on", 1, 2}};
    for (const auto& [device, created] : devices)
        for (const auto& [input, logged, moreDrawCalls, moreTriangles] : scenes)
        {
            SCOPED_TRACE(std::string(device) + " " + input);
            m_Folder.WriteFile("stats.txt", input);
            std::vector<std::string> options = {"-headless", "-frametime", "0.02", "-framestats", "-screen",
                                                "320x200@1", "-input", m_Folder / "stats.txt"};
            if (std::string(device) == "2.0")
                options.push_back("-gles2");
            ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
            const std::string log = ReadWholeFile(m_Folder / "player.log");
            EXPECT_NE(log.find(created), std::string::npos) << PlayerLog();
            EXPECT_NE(log.find(logged), std::string::npos) << PlayerLog();
            int drawCalls = 0, triangles = 0;
            ASSERT_TRUE(LastFrameStats(log, drawCalls, triangles)) << PlayerLog();
            EXPECT_EQ(drawCalls, kSampleSceneDrawCalls + moreDrawCalls);
            EXPECT_EQ(triangles, kSampleSceneTriangles + moreTriangles);
        }
}

// What the sample camera (at (0, 1, -10) looking along z, 60 degrees high) sees through pixel
// (x, y) of a frame, the objects in front aside: the hills of the sample's terrain (the terrain
// writer's heights over the terrain maker's 256 m square), or the sky above them.
enum class SampleView
{
    Hills,
    Sky
};

SampleView SampleCameraSees(int x, int y, int width, int height)
{
    const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    const float dx = ((float(x) + 0.5f) / float(width) * 2.0f - 1.0f) * tanHalf * float(width) / float(height);
    const float dy = (1.0f - (float(y) + 0.5f) / float(height) * 2.0f) * tanHalf;
    const float* corner = Sample::kSampleTerrainPosition;
    constexpr float kSize = 256.0f, kFullHeight = 40.0f, kStep = 0.05f;
    // Along the ray a twentieth of a metre of depth at a time, until it is under the hills or
    // beyond them.
    for (float z = 0.0f; z < 400.0f; z += kStep)
    {
        const float u = (dx * z - corner[0]) / kSize, v = (z - 10.0f - corner[2]) / kSize;
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
            continue;
        if (1.0f + dy * z < corner[1] + kFullHeight * HillHeight(u, v))
            return SampleView::Hills;
    }
    return SampleView::Sky;
}

// The three leftmost columns of the sample camera's frame show only the sky and the hills: there the pixels
// are the hills' grass and rock (more green than blue) where the camera's rays meet the hills and
// the sky's blue above them; the two rows next to the hills' outline can blend both.
void ExpectHillsAndSkyAtTheLeftEdge(const std::vector<uint8_t>& rgba, int width, int height)
{
    int hills = 0, sky = 0;
    for (int x = 0; x <= 2; ++x)
        for (int y = 2; y < height - 2; ++y)
        {
            const SampleView seen = SampleCameraSees(x, y, width, height);
            if (SampleCameraSees(x, y - 2, width, height) != seen || SampleCameraSees(x, y + 2, width, height) != seen)
                continue;
            const uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const int red = pixel[0], green = pixel[1], blue = pixel[2];
            if (seen == SampleView::Hills)
            {
                ++hills;
                EXPECT_GT(green, blue) << "hills at (" << x << ", " << y << "): " << red << "," << green << "," << blue;
            }
            else
            {
                ++sky;
                EXPECT_TRUE(blue > green && blue > red)
                    << "sky at (" << x << ", " << y << "): " << red << "," << green << "," << blue;
            }
        }
    // Both show, the hills below the middle of the frame.
    EXPECT_GT(hills, height / 4);
    EXPECT_GT(sky, height / 4);
}

// The sample scene drawn by its camera through the forward loop, the overlays hidden: the
// textured floor and movers lit by the sun ("Diffuse") and the stage light's cone on the floor,
// the mesh maker's quads, the sprite and the trail in front of the terrain's hills and the sky; the 3.0 device and, with
// version 3 refused, the 2.0 device draw the same frame.
TEST_F(PlayerFrameTest, TheSampleSceneIsDrawnThroughItsCameraOnBothDevices)
{
    constexpr int kWidth = 320, kHeight = 200;
    const std::string golden =
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_scene_forward.png").string();
    for (const char* device : {"3.0", "2.0"})
    {
        SCOPED_TRACE(device);
        const std::string png = m_Folder / "scene.png";
        std::vector<std::string> options = HidingOverlays();
        options.insert(options.end(), {"-headless", "-frametime", "0.02", "-screen",
                                       std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png});
        if (std::string(device) == "2.0")
            options.push_back("-gles2");
        ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
        Image frame;
        std::string error;
        ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        ExpectMatchesGoldenFrame(golden, kWidth, kHeight, frame.rgba);
        ExpectHillsAndSkyAtTheLeftEdge(frame.rgba, kWidth, kHeight);
    }
}

// The sample camera's image effect switched on by the E key, the overlays hidden: the scene is
// drawn into a pooled target and the script's one filter blits it through a warm tint onto the
// screen; the 3.0 and the 2.0 device draw the same frame.
TEST_F(PlayerFrameTest, TheSampleSceneThroughItsImageEffectMatchesItsGoldenOnBothDevices)
{
    constexpr int kWidth = 320, kHeight = 200;
    const std::string golden =
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_scene_image_effect.png").string();
    for (const char* device : {"3.0", "2.0"})
    {
        SCOPED_TRACE(device);
        const std::string png = m_Folder / "effect.png";
        std::vector<std::string> options = HidingOverlays("2 key press e\n");
        options.insert(options.end(), {"-headless", "-frametime", "0.02", "-screen",
                                       std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png});
        if (std::string(device) == "2.0")
            options.push_back("-gles2");
        ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
        const std::string log = ReadWholeFile(m_Folder / "player.log");
        EXPECT_NE(log.find("Input: frame 2 image effect on"), std::string::npos) << PlayerLog();
        Image frame;
        std::string error;
        ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        ExpectMatchesGoldenFrame(golden, kWidth, kHeight, frame.rgba);
    }
}

// The camera on the deferred lighting path with the P key's two lamps on: the base pass writes
// normals and the stencil classification, the sun (its shadow collected in screen space), the
// spot light and the two lamps are drawn into the light buffer as a quad, a pyramid and two
// spheres, and the final pass lights the objects from it; the 3.0 device copies the depth
// buffer, the 2.0 device draws a depth pass of its own, and both give the same frame (within 3:
// the two depths blend a few pixels of the text's edge over the stage light's pool a step apart).
TEST_F(PlayerFrameTest, TheSampleSceneOnTheDeferredPathMatchesItsGoldenOnBothDevices)
{
    constexpr int kWidth = 320, kHeight = 200;
    const std::string golden =
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_scene_deferred.png").string();
    for (const char* device : {"3.0", "2.0"})
    {
        SCOPED_TRACE(device);
        const std::string png = m_Folder / "deferred.png";
        std::vector<std::string> options = HidingOverlays("2 key press p\n");
        options.insert(options.end(), {"-headless", "-frametime", "0.02", "-frames", "4", "-renderingpath", "deferred",
                                       "-screen", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1",
                                       "-png", png});
        if (std::string(device) == "2.0")
            options.push_back("-gles2");
        ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
        const std::string log = ReadWholeFile(m_Folder / "player.log");
        EXPECT_NE(log.find("Input: frame 2 lamps on"), std::string::npos) << PlayerLog();
        Image frame;
        std::string error;
        ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        ExpectMatchesGoldenFrame(golden, kWidth, kHeight, frame.rgba, 3);
    }
}

// The camera switched to the vertex-lit path, the overlays hidden: the same objects lit by the
// device's lights through "Diffuse"'s vertex pass.
TEST_F(PlayerFrameTest, TheSampleSceneOnTheVertexLitPathMatchesItsGolden)
{
    constexpr int kWidth = 320, kHeight = 200;
    const std::string png = m_Folder / "vertexlit.png";
    std::vector<std::string> options = HidingOverlays();
    options.insert(options.end(), {"-headless", "-frametime", "0.02", "-renderingpath", "vertexlit", "-screen",
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png});
    ASSERT_EQ(RunPlayer(options, {}, false), 0) << PlayerLog();
    Image frame;
    std::string error;
    ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    ExpectMatchesGoldenFrame(
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_scene_vertexlit.png").string(), kWidth,
        kHeight, frame.rgba);
}

// The sample scene in an SDL window under Xvfb: the screen shows the pixels the engine presented.
TEST_F(PlayerFrameTest, TheSampleSceneInAWindowShowsThePresentedFrame)
{
    if (!VirtualDisplay::ServerInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(480, 480, m_Folder / "xvfb.log", kServerTimeoutMilliseconds, error)) << error;
    m_Folder.WriteFile("leaks.supp", WindowedPlayerLeakSuppressions());
    const std::vector<std::string> environment = {"DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=",
                                                  "SDL_VIDEODRIVER=x11",
                                                  "LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                                                      (m_Folder / "leaks.supp")};
    constexpr int kWidth = 320, kHeight = 200;
    const std::string png = m_Folder / "scene-window.png";
    std::vector<std::string> options = HidingOverlays();
    options.insert(options.end(), {"-frametime", "0.02", "-screen",
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png});
    ASSERT_EQ(RunPlayer(options, environment, false), 0) << PlayerLog();
    Image screen{kWidth, kHeight, {}};
    ASSERT_TRUE(display.LastPictureOfWindow(kWidth, kHeight, kServerTimeoutMilliseconds, screen.rgba, error))
        << error << PlayerLog();
    Image saved;
    ASSERT_TRUE(ReadPNG(png, saved, error)) << error;
    EXPECT_EQ(DescribeDifferences(saved, screen), "");
    // The window shows the scene, not an empty frame: it matches the headless golden.
    ExpectMatchesGoldenFrame(
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "sample_scene_forward.png").string(), kWidth,
        kHeight, saved.rgba);
}

// In a desktop window the machine's keyboard edits the input panel's name field in place, through
// the player's input: a tap focuses the field, the typed text goes in, Backspace takes its last
// character and Return ends the edit with what is left; no on-screen keyboard takes the text. At
// 1280 x 720 the field lies about (1015, 445) from the bottom left.
TEST_F(PlayerFrameTest, InAWindowTheMachinesKeyboardEditsTheNameFieldInPlace)
{
    if (!VirtualDisplay::ServerInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(1280, 800, m_Folder / "xvfb.log", kServerTimeoutMilliseconds, error)) << error;
    m_Folder.WriteFile("leaks.supp", WindowedPlayerLeakSuppressions());
    const std::vector<std::string> environment = {"DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=",
                                                  "SDL_VIDEODRIVER=x11",
                                                  "LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                                                      (m_Folder / "leaks.supp")};
    m_Folder.WriteFile("type.txt", "2 touch 0 down 1015 445\n3 touch 0 up 1015 445\n6 text Kesto 42\n"
                                   "7 key press backspace\n9 key press return\n");
    ASSERT_EQ(RunPlayer({"-frametime", "0.02", "-screen", "1280x720@1", "-input", m_Folder / "type.txt"}, environment,
                        false, 12),
              0)
        << PlayerLog();
    const std::string log = ReadWholeFile(m_Folder / "player.log");
    EXPECT_NE(log.find("Name Field: value \"Kesto 42\""), std::string::npos) << PlayerLog();
    EXPECT_NE(log.find("Name Field: value \"Kesto 4\""), std::string::npos) << PlayerLog();
    EXPECT_NE(log.find("Name Field: end edit \"Kesto 4\""), std::string::npos) << PlayerLog();
    EXPECT_EQ(log.find("Name Field: end edit \"Kesto 42\""), std::string::npos) << PlayerLog();
}

TEST_F(PlayerFrameTest, WindowShowsTheFrameThePlayerPresented)
{
    if (!VirtualDisplay::ServerInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(480, 480, m_Folder / "xvfb.log", kServerTimeoutMilliseconds, error)) << error;

    // A sanitizer build of the player must not fail for a leak that is not ours.
    m_Folder.WriteFile("leaks.supp", WindowedPlayerLeakSuppressions());
    const std::vector<std::string> environment = {"DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=",
                                                  "SDL_VIDEODRIVER=x11",
                                                  "LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                                                      (m_Folder / "leaks.supp")};
    constexpr int kWidth = 160, kHeight = 240;
    const std::string png = m_Folder / "window.png";
    ASSERT_EQ(RunPlayer({"-screen", std::to_string(kWidth) + "x" + std::to_string(kHeight) + "@1", "-png", png},
                        environment),
              0)
        << PlayerLog();

    // The window is gone with the player; the screen kept what it showed last.
    Image screen{kWidth, kHeight, {}};
    ASSERT_TRUE(display.LastPictureOfWindow(kWidth, kHeight, kServerTimeoutMilliseconds, screen.rgba, error))
        << error << PlayerLog();
    Image frame;
    ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
    // The saved frame is the card, not an empty one that a blank window would match as well.
    EXPECT_GE(TestCardFrameOf(frame, kFrames + 4), kFrames);
    EXPECT_EQ(DescribeDifferences(frame, screen), "");
}
// Rendering at half the screen's size with 4 samples: the frame is resolved, scaled to the
// screen and shown; the window shows what was saved.
TEST_F(PlayerFrameTest, HalfSizeMultisampledFrameMatchesItsGoldenAndTheWindow)
{
    constexpr int kWidth = 160, kHeight = 240;
    const std::vector<std::string> options = {"-screen", "160x240@1", "-resolution", "80x120", "-antialiasing", "4"};
    const std::string png = m_Folder / "half.png";
    std::vector<std::string> headless = options;
    headless.insert(headless.end(), {"-headless", "-png", png});
    ASSERT_EQ(RunPlayer(headless, {}), 0) << PlayerLog();
    Image frame;
    std::string error;
    ASSERT_TRUE(ReadPNG(png, frame, error)) << error;
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    ExpectMatchesGoldenFrame(
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "half_size_multisampled_frame.png").string(),
        kWidth, kHeight, frame.rgba);

    if (!VirtualDisplay::ServerInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(480, 480, m_Folder / "xvfb.log", kServerTimeoutMilliseconds, error)) << error;
    m_Folder.WriteFile("leaks.supp", WindowedPlayerLeakSuppressions());
    const std::vector<std::string> environment = {"DISPLAY=" + display.Name(), "WAYLAND_DISPLAY=",
                                                  "SDL_VIDEODRIVER=x11",
                                                  "LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                                                      (m_Folder / "leaks.supp")};
    const std::string windowPng = m_Folder / "half-window.png";
    std::vector<std::string> windowed = options;
    windowed.insert(windowed.end(), {"-png", windowPng});
    ASSERT_EQ(RunPlayer(windowed, environment), 0) << PlayerLog();
    Image screen{kWidth, kHeight, {}};
    ASSERT_TRUE(display.LastPictureOfWindow(kWidth, kHeight, kServerTimeoutMilliseconds, screen.rgba, error))
        << error << PlayerLog();
    Image saved;
    ASSERT_TRUE(ReadPNG(windowPng, saved, error)) << error;
    EXPECT_EQ(DescribeDifferences(saved, screen), "");
}

// An external screen connected at launch: the sample's script finds a second display with the
// screen's size and asks for half of it, which the shell applies after that display's present.
TEST_F(PlayerFrameTest, ExternalScreenReachesTheScriptsAsASecondDisplay)
{
    ASSERT_EQ(RunPlayer({"-headless", "-screen", "64x64@1", "-display", "320x200"}, {}), 0) << PlayerLog();
    std::ifstream file(m_Folder / "player.log");
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(log.str().find("display 2 of 2: 320x200"), std::string::npos) << PlayerLog();
    EXPECT_EQ(log.str().find("OpenGLES error"), std::string::npos) << PlayerLog();
}

// A phone's screen keeps its shape and fits the desktop; one that fits keeps its size.
TEST(WindowSize, TallScreensFitTheUsableHeight)
{
    const struct
    {
        int width, height, usableWidth, usableHeight, fittedWidth, fittedHeight;
    } cases[] = {{750, 1334, 1920, 1050, 590, 1050}, {160, 240, 480, 480, 160, 240}, {2000, 500, 1000, 1000, 1000, 250}};
    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        HostFitWindowSize(c.width, c.height, c.usableWidth, c.usableHeight, width, height);
        EXPECT_EQ(width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.fittedHeight) << c.width << "x" << c.height;
    }
}
} // namespace

namespace
{
int g_RecordedExitStatus = -1;

void RecordExitStatus(int status)
{
    g_RecordedExitStatus = status;
}

// A quit asked for by scripts leaves through the process exit, not through the application's
// end: the frame is saved there, and a frame that cannot be saved turns success into failure.
TEST(LastFrameCapture, ProcessExitSavesOnlyOnANormalEnd)
{
    const HostExitFunction previous = GetHostExitFunction();
    SetHostExitFunction(RecordExitStatus);
    const struct
    {
        int status, expected;
    } cases[] = {{0, 1}, {1, 1}, {kKestoShellAssertionExitStatus, kKestoShellAssertionExitStatus}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        // This process presented no frame, so there is nothing to save.
        KestoSaveLastFrameAtExit("/nonexistent-folder/frame.png");
        g_RecordedExitStatus = -1;
        HostExitProcess(c.status);
        EXPECT_EQ(g_RecordedExitStatus, c.expected);
        KestoSaveLastFrameIfAsked();
    }
    // Once saved (or given up), the file is forgotten and a normal end stays one.
    HostExitProcess(0);
    EXPECT_EQ(g_RecordedExitStatus, 0);
    SetHostExitFunction(previous);
}
} // namespace
