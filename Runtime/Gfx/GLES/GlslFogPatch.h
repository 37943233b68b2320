#pragma once

#include <cstddef>
#include <string>

// Patching fog into the two stage texts of an OpenGL ES program. The vertex stage computes a
// fog factor from the clip-space depth after its "gl_Position" statement; the fragment stage
// writes its colour into a local and blends the fog colour in at the end of main. The
// premultiplied form passes the factor and the premultiplied fog colour as two vec4 varyings;
// the single form passes one float and mixes in the fragment stage.
//
// Uniforms of a patched program: "_kesto_FogParams" (x, y: density scaled for exp2; z, w:
// the linear ramp) and "_kesto_FogColor".

// Edits both texts; false (texts then unusable) when the vertex text has no "gl_Position"
// followed by a ';', the fragment text writes none of "gl_FragData[0]", "gl_FragColor",
// "_glesFragData[0]", "_glesFragColor", or has no "main" followed by a '{' and a later '}'.
// Modes: 1 linear, 2 exponential, 3 exponential squared; any other mode adds no computation.
bool PatchShaderFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool premultiplied);

// Whether the premultiplied form's two extra varyings fit: the number of "varying " in the
// vertex text plus 2 is at most the maximum varying vectors.
bool HasRoomForFogVaryings(const std::string& vertexText, int maxVaryingVectors);

// The number after a leading "#version" directive; 0 without one.
int ReadGlslVersion(const std::string& text);

// Moves the position past the next ';' and the line breaks after it; true when it is then
// still inside the text.
bool SkipStatement(const std::string& text, size_t& position);

// Replaces every occurrence at or after start; the search resumes after each replacement.
void ReplaceAllFrom(std::string& text, const std::string& what, const std::string& with, size_t start);
