#pragma once

#include <string>

// Seeds of the UI controls' stored fields (folder/control_fields_read): the first byte picks the
// control (selectable, button, toggle, slider, scroll bar, scroll view), the rest is its fields
// as a scene file holds them, new and with settings changed, one with numbers out of range and
// one cut short.
bool WriteControlFieldSeeds(const std::string& folder);
