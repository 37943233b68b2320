#pragma once

#include "Runtime/Shaders/Assets/ShaderDefinition.h"

#include <string>

class Shader;

// The engine's own shaders: the error shader every failed shader draws with and the clear shader
// whose pass i writes the buffers of clear flags i, among the other built-in shaders whose texts
// BuiltinShaderTexts.h holds. The default resources hold their objects under their file names
// ("Internal-ErrorShader.shader", "Internal-Clear.shader"...); an object there without text
// takes the description of its name when it awakens.

// The parsed description of a built-in shader file name; null for any other name.
const ShaderDefinition* FindBuiltinShaderDefinition(const std::string& fileName);

// Where the built-in shader objects come from (the player's built-in resource table); without
// one, the error shader is made in code and the clear shader is missing.
using BuiltinShaderLookup = Shader* (*)(const char* fileName);
void SetBuiltinShaderLookup(BuiltinShaderLookup lookup);
bool IsBuiltinShaderLookupInstalled();

// A built-in shader object by file name ("Internal-GUITextureBlit.shader") through the installed
// lookup, awake and hidden; null without a lookup or when the resources lack it.
Shader* FindBuiltinShader(const char* fileName);
// A built-in shader object by the name its text gives it ("Hidden/Camera-DepthTexture"), as
// FindBuiltinShader fetches it; null for a name no built-in shader has.
Shader* FindBuiltinShaderNamed(const std::string& shaderName);

// Fetches the error shader from the built-in resources, or makes it in code when they lack it.
void CreateBuiltinErrorShader();
bool HasBuiltinErrorShader();
Shader* GetBuiltinErrorShader();
// "Internal-Clear.shader" from the built-in resources, looked up once and kept; null when missing.
Shader* GetBuiltinClearShader();

// Forgets a built-in shader that is being destroyed.
void ForgetBuiltinShader(Shader* shader);
// Clean-up: the built-in shaders are forgotten (their objects go with the world) and every
// shader's device objects are released.
void ReleaseShadersSharedState();
// Frees the device objects of every shader (before the device goes).
void ReleaseAllShaderDeviceObjects();
// Rebuilds the device objects of every shader but the error shader on next use.
void ReloadAllShaders();

// Installs what the device layer asks of the shader system: the drawn clear and the shader
// reload of device loss. Part of the shader machinery's start-up.
void InstallShaderSystemSeams();
