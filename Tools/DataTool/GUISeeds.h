#pragma once

#include <string>

// Seeds of the GUI readers: GUI texture and text elements as the engine writes them (in
// folder/guielement_read) and GUI styles and rectangle offsets (in folder/guistyle_read).
bool WriteGUISeeds(const std::string& folder);
