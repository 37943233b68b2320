#pragma once

// The names of the shader parameters whose values the graphics device keeps itself, and
// their numbering. Five lists (vectors, matrices, per-object matrices, the scale
// parameter, textures), each searchable by exact name, aliases included.

constexpr int kBuiltinVectorParamCount = 118;
constexpr int kBuiltinMatrixParamCount = 15;
constexpr int kBuiltinObjectMatrixParamCount = 15;
constexpr int kBuiltinTextureParamCount = 14;

// Vector indices the device writes itself.
enum BuiltinVectorParam : int
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    // The values of the generated fixed-function programs.
    kShaderVecFFColor = 101,
    kShaderVecTextureEnvColor0 = 102,
    kShaderVecFrontMaterialEmission = 110,
    kShaderVecFrontMaterialAmbient = 111,
    kShaderVecFrontMaterialDiffuse = 112,
    kShaderVecFrontMaterialSpecular = 113,
    kShaderVecFrontMaterialShininess = 114,
    kShaderVecAlphaTestReference = 115,
    kShaderVecFogColor = 116,
    kShaderVecFogParams = 117,
};

enum BuiltinMatrixParam : int
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
};

// Builds the lists; called by the property-name table before its first lookup. Calling it
// again does nothing.
void InitBuiltinParamNames();
// Frees the lists; called when the property-name table is freed.
void CleanupBuiltinParamNames();

bool FindBuiltinVectorParam(const char* name, int& outIndex);
bool FindBuiltinMatrixParam(const char* name, int& outIndex);
bool FindBuiltinObjectMatrixParam(const char* name, int& outIndex);
bool FindBuiltinScaleParam(const char* name, int& outIndex);
bool FindBuiltinTextureParam(const char* name, int& outIndex);

// The canonical name of an index; null when out of range.
const char* BuiltinVectorParamName(int index);
const char* BuiltinMatrixParamName(int index);
const char* BuiltinObjectMatrixParamName(int index);
const char* BuiltinTextureParamName(int index);
