#pragma once

#include "Platform/iOS/OnScreenKeyboard.h"

#include <string>

// The shell's on-screen keyboard as a test or a driver plays it: what it shows, and whether it
// is open, done or cancelled. Install its functions with SetKestoKeyboardFunctions.
struct FakeKeyboard
{
    std::string text;
    bool active = false;
    bool done = false;
    bool canceled = false;
    int shows = 0;

    static FakeKeyboard& Instance()
    {
        static FakeKeyboard s_Keyboard;
        return s_Keyboard;
    }

    // Opening shows the text it is given (or keeps the last one) as a fresh edit.
    static KestoKeyboardFunctions Functions()
    {
        KestoKeyboardFunctions functions;
        functions.show = [](int32_t, bool, bool, bool, bool, const char* text, const char*) {
            FakeKeyboard& keyboard = Instance();
            if (text != nullptr)
                keyboard.text = text;
            keyboard.active = true;
            keyboard.done = false;
            keyboard.canceled = false;
            ++keyboard.shows;
        };
        functions.hide = [] { Instance().active = false; };
        functions.setText = [](const char* text) { Instance().text = text; };
        functions.getText = [](std::string& text) { text = Instance().text; };
        functions.isActive = [] { return Instance().active; };
        functions.isDone = [] { return Instance().done; };
        functions.wasCanceled = [] { return Instance().canceled; };
        return functions;
    }
};
