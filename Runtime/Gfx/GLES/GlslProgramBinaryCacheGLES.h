#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

// Linked programs kept across runs as driver binaries, one file per program and fog mode in
// the program-binary cache folder: the 32-bit binary format, then the binary. A file is
// named by a SHA-256 of everything that makes its binary (fog mode, both prepared stage
// texts, renderer and version strings), so no other program's binary is ever loaded in its
// place; files are written under a temporary name and renamed.

// The file of a program; empty when program binaries are not cached.
std::string ProgramBinaryCachePath(int fogMode, const std::string& vertexText, const std::string& fragmentText);

// Links the program from its file. False (and nothing reported) when the file is missing,
// shorter than the format word, or the driver refuses the binary.
bool LoadProgramBinary(GLuint program, const std::string& path);

// Writes the linked program's binary to its file; nothing happens when it cannot be had.
void StoreProgramBinary(GLuint program, const std::string& path);
