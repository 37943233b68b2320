#pragma once

#include <cstdint>
#include <string>

class Shader;
class Material;

// Shaders and materials made from shader text at run time (scripts' "new Material(text)").

// A new shader object (new instance ID, reset) that parses the text and awakens as made from
// code. Bad text still gives a shader, which draws with the error shader.
Shader* CreateShaderFromText(const std::string& text);
// A material, named after the shader, of a new shader made from the text.
Material* CreateMaterialWithShaderText(const std::string& text, int32_t hideFlags = 0);
