#pragma once

// Classes that live above this library and that its stored references name. A reference needs
// only the class's name here (for its type tree); the object it reaches is handed on through
// the seams of the library that defines the class.

struct Texture2DClassName
{
    static constexpr const char* kClassName = "Texture2D";
};

struct LightProbesClassName
{
    static constexpr const char* kClassName = "LightProbes";
};

struct RendererClassName
{
    static constexpr const char* kClassName = "Renderer";
};

struct TextureClassName
{
    static constexpr const char* kClassName = "Texture";
};
