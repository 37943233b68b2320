#pragma once

#include <string>

// The name of the shader being loaded, for the warnings and errors its programs print while
// they are made. One per process; main thread only.
const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);
