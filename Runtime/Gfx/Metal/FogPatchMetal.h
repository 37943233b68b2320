#pragma once
// Fogged variants of translated Metal programs, made by inserting fixed text at landmarks the
// translator always writes. The fog values come from a small buffer bound at vertex buffer 6
// (four floats of parameters) and fragment buffer 1 (the colour as four halves). Each function
// answers whether every landmark was found; on false the text is left partly edited and the
// caller throws the copy away.

#include <string>

// Adds the fog struct, the fog argument, the fogVar output and the fog factor for the mode
// (1 linear, 2 exponential, 3 exponential squared; any other mode computes nothing).
bool PatchVertexShaderFog(std::string& source, int fogMode);
// The same edit serves every fog mode: the colour is mixed toward the fog colour by the
// interpolated factor.
bool PatchFragmentShaderFog(std::string& source);
// Adds "half fogVar;" as the last member of the vertex output (outputStruct) or the fragment
// input struct.
bool AddFogVarMember(std::string& source, bool outputStruct);
