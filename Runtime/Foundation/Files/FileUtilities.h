#pragma once

#include <cstdint>
#include <string>

// Whole-file operations. Each opens its own stream and reports nothing, except that
// WriteBytesToFile reports a failed open.

// Length in bytes; 0 when the path cannot be opened or is not a regular file.
int64_t FileLength(const std::string& path);
// True only when the file holds at least size bytes and they were read; a shorter file is
// not read at all.
bool ReadFromFile(const std::string& path, void* buffer, int64_t size);
// The whole file into the string; on failure the string is empty (or, when the length cannot
// be taken, unchanged) and the result false.
bool ReadFileToString(std::string& string, const std::string& path);
// Creates or truncates the file and writes the bytes; the result is the write's.
bool WriteBytesToFile(const void* data, int32_t size, const std::string& path);
