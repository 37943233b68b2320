#pragma once

#include "Classes/KestoInputScript.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <optional>

#include <string>
#include <vector>

// What the user chose on the command line for the shell.
struct KestoShellOptions
{
    // In a window when a display exists and this is false.
    bool headless = false;
    // Frames from the display link before the application quits; 0 or less: no limit.
    int frames = 0;
    // The window's size; the device's screen when 0.
    int windowWidth = 0;
    int windowHeight = 0;
    // Where the last presented frame is saved as PNG when the player ends; empty: not saved.
    std::string framePNGPath;
    // Offer the Metal layer to the rendering-API choice ("-metal").
    bool metal = false;
    // Draw the test card under every frame (see KestoTestCard.h).
    bool testCard = false;
    // The rendering size asked for at start ("-resolution"); 0: the screen's.
    int renderWidth = 0;
    int renderHeight = 0;
    // An external screen connected at launch ("-display"); 0: none.
    int externalWidth = 0;
    int externalHeight = 0;
    // The quality level's multisampling replaced ("-antialiasing"); -1: kept.
    int antiAliasing = -1;
    // Draw the sample frame at the render step (see KestoSampleFrame.h).
    bool sampleFrame = false;
    // Show the first camera's picture over the frame (see KestoCameraPreview.h).
    bool cameraPreview = false;
    // Refuse OpenGL ES 3 contexts, as a device without them would ("-gles2").
    bool refuseGLES3 = false;
    // Game time advances by this many seconds per display-link frame instead of following the
    // clock ("-frametime"), so that what moves is drawn at the same places on every run; 0: real time.
    double frameTime = 0.0;
    // Print each presented frame's draw calls and triangles ("-framestats").
    bool frameStats = false;
    // Print the loaded scene's name at the first frame presented of it ("-scenes"), so that a
    // headless run says where it went without its whole log.
    bool printScenes = false;
    // The rendering path of screen cameras that follow the player setting ("-renderingpath
    // vertexlit|forward|deferred"); -1: kept.
    int renderingPath = -1;
    // A screenshot queued before the display-link frame of that number ("-screenshot",
    // "-screenshotframe") at this supersize factor ("-supersize"); empty path: none.
    std::string screenshotPath;
    int screenshotFrame = 1;
    int screenshotSupersize = 1;
    // Where every navigation agent of the first scene is sent once it stands on the mesh
    // ("-navgoal X,Y,Z"); scripts have no way to set a destination.
    std::optional<Vector3f> navigationGoal;
    // Input injected at the start of numbered frames, with waits for scenes and log lines and
    // taps on objects (see KestoInputScript.h).
    KestoInputScript inputScript;
    // Serve legacy multiplayer on this port ("-server PORT"; 0: the system chooses, the log
    // names the port); -1: no server.
    int serverPort = -1;
    // Connect as a client to this host and port ("-connect ADDRESS:PORT"); empty: none.
    std::string connectHost;
    int connectPort = 0;
    // The master server ("-master-server ADDRESS:PORT"); empty: none. A server registers with
    // it ("-register-host TYPE:NAME"); any player may ask it for the servers of a game type
    // ("-query-hosts TYPE").
    std::string masterServerHost;
    int masterServerPort = 0;
    std::string registerGameType;
    std::string registerGameName;
    std::string queryGameType;
};

// Reads "-headless", "-frames N", "-app <folder>" (the application folder),
// "-screen WxH[@scale]" (the device's screen), "-graphicsmemory MB" (its graphics memory) and "-input <file>" (scripted input) from the
// parsed command line, applies the folder and the screen, and reports values it cannot use as
// warnings; an input script that cannot be read or parsed is reported as an error and not used.
// "-png <file>" names the file the last presented frame is saved in at the end; "-testcard"
// draws the test card under every frame, "-sampleframe" the sample frame over it; "-gles2"
// refuses OpenGL ES 3 contexts; "-resolution WxH" renders at that size and
// "-antialiasing N" with N samples; "-display WxH" connects an external screen; "-screenshot
// <file>" saves the present of frame "-screenshotframe N" at factor "-supersize N";
// "-server PORT" serves the network and "-connect ADDRESS:PORT" joins a server;
// "-master-server ADDRESS:PORT" with "-register-host TYPE:NAME" or "-query-hosts TYPE" lists the
// server with a master server or asks it for the list.
KestoShellOptions ReadKestoShellOptions();

// What the command line asks before anything starts: a run, the list of options, or a stop
// because an argument is not one the player knows (a misspelt option would otherwise be
// ignored and a run meant to end would go on).
enum class KestoCommandLineRequest
{
    Run,
    Help,
    Misuse,
};

struct KestoCommandLineCheck
{
    KestoCommandLineRequest request = KestoCommandLineRequest::Run;
    // What is wrong, for a misuse.
    std::string problem;
};

// Checks every argument after the program name against the player's options ("-h", "-help" and
// "--help" ask for the list). Option names are compared ignoring ASCII case, as the engine
// reads them; an option that takes a value needs one that does not begin with "-".
KestoCommandLineCheck CheckKestoCommandLine(int argc, const char* const* argv);

// The usage line and every option with one line each.
std::string KestoShellUsage();

// Exit statuses of a run that does not start: the list was asked for, or the command line is wrong.
constexpr int kKestoHelpExitStatus = 0;
constexpr int kKestoMisuseExitStatus = 2;

// Whether a window can be had: not headless and a display is named in the environment.
bool KestoShellRunsWindowed(const KestoShellOptions& options);
