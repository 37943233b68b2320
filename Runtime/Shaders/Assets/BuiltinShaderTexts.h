#pragma once

#include <string>
#include <vector>

// The engine's own shaders as Tinctura text, under the file names the default resources keep
// them by. Each program pass carries "!!GLES" and "!!GLES3" programs and Metal text.

struct BuiltinShaderText
{
    const char* fileName; // "Internal-Clear.shader"
    std::string text;
};

// Every built-in shader's text, in the order of their local IDs.
const std::vector<BuiltinShaderText>& GetBuiltinShaderTexts();
// The text stored under the file name; null for a name without one.
const std::string* FindBuiltinShaderText(const std::string& fileName);

// The shaders a build names in its script mapper, which engine code and the game find by name:
// "UI/Default", "UI/Default Font", "Diffuse", "Self-Illumin/Diffuse", "Custom/Fadein" and the
// terrain's splat-map and billboard shaders. fileName holds the shader's name.
const std::vector<BuiltinShaderText>& GetNamedShaderTexts();
