#pragma once

#include "Classes/KestoInputScript.h"

#include <string>

// What a scripted run asks of the running player: the scene loaded last, the log, and where an
// object is on the screen. A GUI control is found through its GUI manager, which only the GUI
// kit knows: the kit fills the seam below when it registers; any other object's bounds are seen
// through the main camera.
class KestoPlayerScriptWorld : public KestoScriptWorld
{
public:
    KestoPlayerScriptWorld() = default;
    ~KestoPlayerScriptWorld() override;
    KestoPlayerScriptWorld(const KestoPlayerScriptWorld&) = delete;
    KestoPlayerScriptWorld& operator=(const KestoPlayerScriptWorld&) = delete;

    std::string LoadedScene() override;
    void WatchLog(const std::string& text) override;
    bool LogLineSeen() override;
    bool FindTapPoint(const std::string& path, float& x, float& y) override;

private:
    bool m_Watching = false;
};

// The centre of the GUI control at the path, in screen pixels from the bottom left; false when
// the path names no control under a GUI manager.
using KestoGuiTapPointFinder = bool (*)(const std::string& path, float& x, float& y);
void SetKestoGuiTapPointFinder(KestoGuiTapPointFinder finder);

// The centre of the screen rectangle that the bounds of the object's renderers and colliders (and
// those of the objects below it; without any, its position) cover through the main camera; false
// when the path names no active object or no main camera sees it.
bool FindKestoObjectTapPoint(const std::string& path, float& x, float& y);
