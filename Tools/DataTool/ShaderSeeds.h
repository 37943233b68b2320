#pragma once

#include <string>

// Seeds of the shader text parser: every built-in and named shader's text, and small texts of each
// construct, written to folder/tinctura_text.
bool WriteShaderTextSeeds(const std::string& folder);
