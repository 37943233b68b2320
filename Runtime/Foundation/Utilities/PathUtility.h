#pragma once

#include <string>

// Text operations on "/"-separated paths; nothing here touches the file system.

// a and b with exactly one "/" at the seam when at most one of them brings one; when both
// bring one, b's first character is dropped (so 'a//' and '//b' give 'a///b').
std::string JoinPath(const std::string& a, const std::string& b);
// path + "." + extension; path unchanged for an empty extension.
std::string PathWithExtension(const std::string& path, const std::string& extension);
// After the last "." of the last component; empty when that component has none.
std::string PathExtension(const std::string& path);
// Up to the last "." when it lies in the last component; otherwise the whole path.
std::string PathWithoutExtension(const std::string& path);
// After the last "/", or the whole path.
std::string PathLastComponent(const std::string& path);
// Before the last "/", or empty.
std::string PathDeleteLastComponent(const std::string& path);
