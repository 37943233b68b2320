#pragma once
// The name linter: every name the game's code looks up (scenes, object names and paths, resource
// paths, prefab children, tags, sprite names, localisation tokens) and every event binding's
// target must be found in what the sources describe.
#include "Tools/ContentBuilder/ContentSources.h"

#include <functional>
#include <string>
#include <vector>

namespace Content
{
// Whether the game's class has the named method (itself or through a base); false for an
// unknown class.
using MethodLookup = std::function<bool(const std::string& className, const std::string& method)>;

// One message per name that does not resolve, each naming it; empty when all do.
std::vector<std::string> LintContent(const ContentSources& sources, const MethodLookup& hasMethod);
} // namespace Content
