#pragma once

#include "Runtime/Player/PlayerFrameStats.h"

#include <cstdint>

// The engine's flat interface as the shell calls it: start-up stages, the frame, pause and
// focus, and the player-settings queries the shell's set-up needs. The player's interface is
// in force from the start; a stand-in that runs the engine's run-time without a player lets
// the shell's start-up, frames and shutdown run (and be tested) on their own.

struct KestoPlayerInterface
{
    // Program entry: the run-time start and the command line; false stops the program.
    bool (*engineEntry)(int argc, const char** argv) = nullptr;
    // Launch: the engine without graphics, from the application folder. Ends the process on
    // failure.
    void (*startEngineNoGraphics)(const char* applicationPath) = nullptr;
    // First activation: the graphics device (calls KestoNotifyGfxInited), then the player.
    void (*startEngineGraphics)() = nullptr;
    void (*startPlayer)() = nullptr;
    void (*updateInput)() = nullptr;
    // One frame unless paused; ends the process with status 0 when scripts asked to quit.
    void (*runFrame)() = nullptr;
    // One frame even while paused, without the quit check.
    void (*runLastFrame)() = nullptr;
    void (*shutdownEngine)() = nullptr;
    void (*setPaused)(bool paused) = nullptr;
    bool (*isPaused)() = nullptr;
    void (*setFocus)(bool focus) = nullptr;
    // 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal.
    bool (*isRenderingAPIAllowed)(int api) = nullptr;
    int (*targetFrameRate)() = nullptr;
    int (*targetResolution)() = nullptr;
    void (*requestResolution)(unsigned width, unsigned height) = nullptr;
    // The orientation the engine asks for (ScreenOrientation numbers).
    int (*requestedOrientation)() = nullptr;
    // Hands the engine the list of available displays.
    void (*rebuildDisplayList)() = nullptr;
    // A local notification and a remote payload are property-list dictionaries
    // (HostPropertyListValue), the token a KestoDeviceToken, the error its description (C text).
    void (*handleLocalNotification)(const void* notification) = nullptr;
    void (*handleRemoteNotification)(const void* payload) = nullptr;
    void (*handleDeviceToken)(const void* token) = nullptr;
    void (*handleRegistrationError)(const void* error) = nullptr;
};

// The interface in force; the player's until SetKestoPlayerInterface.
const KestoPlayerInterface& GetKestoPlayerInterface();
// Installs an interface; empty slots are filled from the stand-in.
void SetKestoPlayerInterface(const KestoPlayerInterface& player);
KestoPlayerInterface MakeStandInPlayerInterface();

// The stand-in ends the run after its first frame, as there is nothing to play, unless the
// shell runs a fixed number of frames.
void SetStandInQuitsAfterFirstFrame(bool quits);
// Pause state of the stand-in: 0 running, 2 paused.
int GetStandInPauseState();
bool GetStandInFocus();
