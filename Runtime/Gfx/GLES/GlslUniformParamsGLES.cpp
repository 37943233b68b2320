#include "Runtime/Gfx/GLES/GlslUniformParamsGLES.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/BuiltinShaderParamValues.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/UniformCacheGLES.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kUniformNameCapacity = 1024;
constexpr int kMaxUniformArraySize = 99;

// OpenGL ES 3.0 names the 2.0 headers lack.
constexpr GLenum kActiveUniformBlocks = 0x8A36;
constexpr GLenum kUniformBlockDataSize = 0x8A40;
constexpr GLenum kUniformBlockIndex = 0x8A3A;
constexpr GLenum kUniformMatrixStride = 0x8A3D;
constexpr GLenum kUniformOffset = 0x8A3B;
constexpr GLenum kUniformArrayStride = 0x8A3C;
constexpr GLenum kSampler3D = 0x8B5F;
constexpr GLenum kSampler2DShadow = 0x8B62;
constexpr GLenum kSamplerCubeShadow = 0x8DC5;

using GetActiveUniformBlockivFunction = void (*)(GLuint, GLuint, GLenum, GLint*);
using GetActiveUniformBlockNameFunction = void (*)(GLuint, GLuint, GLsizei, GLsizei*, GLchar*);
using UniformBlockBindingFunction = void (*)(GLuint, GLuint, GLuint);
using GetActiveUniformsivFunction = void (*)(GLuint, GLsizei, const GLuint*, GLenum, GLint*);

// How a GL uniform type is entered into the table.
struct UniformKind
{
    enum Form
    {
        None,
        Vector,
        Matrix,
        Texture
    } form = None;
    int dataType = kShaderParamFloat;
    int size = 0; // components of a vector, rows and columns of a matrix
    TextureDimension dimension = TextureDimension::None;
};

UniformKind KindOfUniformType(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT: return {UniformKind::Vector, kShaderParamFloat, 1};
    case GL_FLOAT_VEC2: return {UniformKind::Vector, kShaderParamFloat, 2};
    case GL_FLOAT_VEC3: return {UniformKind::Vector, kShaderParamFloat, 3};
    case GL_FLOAT_VEC4: return {UniformKind::Vector, kShaderParamFloat, 4};
    case GL_INT: return {UniformKind::Vector, kShaderParamInt, 1};
    case GL_INT_VEC2: return {UniformKind::Vector, kShaderParamInt, 2};
    case GL_INT_VEC3: return {UniformKind::Vector, kShaderParamInt, 3};
    case GL_INT_VEC4: return {UniformKind::Vector, kShaderParamInt, 4};
    case GL_BOOL: return {UniformKind::Vector, kShaderParamBool, 1};
    case GL_BOOL_VEC2: return {UniformKind::Vector, kShaderParamBool, 2};
    case GL_BOOL_VEC3: return {UniformKind::Vector, kShaderParamBool, 3};
    case GL_BOOL_VEC4: return {UniformKind::Vector, kShaderParamBool, 4};
    case GL_FLOAT_MAT3: return {UniformKind::Matrix, kShaderParamFloat, 3};
    case GL_FLOAT_MAT4: return {UniformKind::Matrix, kShaderParamFloat, 4};
    case GL_SAMPLER_2D:
    case kSampler2DShadow: return {UniformKind::Texture, kShaderParamFloat, 0, TextureDimension::Tex2D};
    case kSampler3D: return {UniformKind::Texture, kShaderParamFloat, 0, TextureDimension::Tex3D};
    case GL_SAMPLER_CUBE:
    case kSamplerCubeShadow: return {UniformKind::Texture, kShaderParamFloat, 0, TextureDimension::Cube};
    default: return {};
    }
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

void ReadUniformBlocks(GLuint program, GpuProgramParamTable& table)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    const auto blockiv = reinterpret_cast<GetActiveUniformBlockivFunction>(entries.GetActiveUniformBlockiv);
    const auto blockName = reinterpret_cast<GetActiveUniformBlockNameFunction>(entries.GetActiveUniformBlockName);
    const auto blockBinding = reinterpret_cast<UniformBlockBindingFunction>(entries.UniformBlockBinding);
    table.ClearConstantBuffers();
    if (blockiv == nullptr || blockName == nullptr || blockBinding == nullptr)
        return;
    GLint count = 0;
    GLES().GetProgramiv(program, kActiveUniformBlocks, &count);
    for (GLint block = 0; block < count; ++block)
    {
        char name[kUniformNameCapacity] = {};
        GLsizei length = 0;
        blockName(program, static_cast<GLuint>(block), kUniformNameCapacity, &length, name);
        GLint size = 0;
        blockiv(program, static_cast<GLuint>(block), kUniformBlockDataSize, &size);
        table.AddConstantBuffer(name, size, block);
        blockBinding(program, static_cast<GLuint>(block), static_cast<GLuint>(block));
    }
}

// Where a uniform lives: its location, or for a block member its byte offset and block.
struct UniformPlace
{
    GLint location = -1;
    GLint block = -1;
    GLint arrayStride = 0;
    GLint matrixStride = 0;
};

UniformPlace BlockPlaceOfUniform(GLuint program, GLuint uniformIndex)
{
    UniformPlace place;
    const auto uniformsiv =
        reinterpret_cast<GetActiveUniformsivFunction>(GetGLESEntryPoints().GetActiveUniformsiv);
    if (uniformsiv == nullptr || !GetGraphicsCaps().gles.hasUniformBuffers)
        return place;
    GLint offset = -1, block = -1, stride = 0, matrixStride = 0;
    uniformsiv(program, 1, &uniformIndex, kUniformOffset, &offset);
    uniformsiv(program, 1, &uniformIndex, kUniformBlockIndex, &block);
    uniformsiv(program, 1, &uniformIndex, kUniformArrayStride, &stride);
    // A 3 x 3 matrix in a block keeps each column at this stride (16 bytes in std140).
    uniformsiv(program, 1, &uniformIndex, kUniformMatrixStride, &matrixStride);
    if (block < 0 || offset < 0)
        return place;
    place.location = offset;
    place.block = block;
    place.arrayStride = stride;
    place.matrixStride = matrixStride;
    return place;
}
} // namespace

std::string GlslUniformRegisteredName(const std::string& glName)
{
    static const std::string kLightSource = "_glesLightSource[";
    if (glName == "_glesLightModel.ambient")
        return "glstate_lightmodel_ambient";
    // "_glesLightSource[i].member" for lights 0 to 3.
    if (glName.size() > kLightSource.size() + 3 && glName.compare(0, kLightSource.size(), kLightSource) == 0 &&
        glName[kLightSource.size()] >= '0' && glName[kLightSource.size()] <= '3' &&
        glName.compare(kLightSource.size() + 1, 2, "].") == 0)
    {
        const char light = glName[kLightSource.size()];
        const std::string member = glName.substr(kLightSource.size() + 3);
        if (member == "diffuse")
            return std::string("kesto_LightColor") + light;
        if (member == "position")
            return std::string("kesto_LightPosition") + light;
        if (member == "spotDirection")
            return std::string("kesto_SpotDirection") + light;
        if (member == "atten")
            return std::string("kesto_LightAtten") + light;
    }
    return glName;
}

void FillUniformParams(GLuint program, GpuProgramParamTable& table, PropertyNamesSet* names,
                       bool assignSamplerUnits)
{
    const GLESDispatch& gl = GLES();
    if (GetGraphicsCaps().gles.hasUniformBuffers)
        ReadUniformBlocks(program, table);
    const int blockCount = static_cast<int>(table.GetConstantBuffers().size());

    GLint count = 0;
    gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index)
    {
        char nameBuffer[kUniformNameCapacity] = {};
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        gl.GetActiveUniform(program, static_cast<GLuint>(index), kUniformNameCapacity, &length, &arraySize, &type,
                            nameBuffer);
        const std::string glName(nameBuffer, static_cast<size_t>(std::clamp<GLsizei>(length, 0, kUniformNameCapacity - 1)));
        if (glName.empty() || glName == "_kesto_FogParams" || glName == "_kesto_FogColor")
            continue;
        const std::string registered = GlslUniformRegisteredName(glName);
        if (registered.compare(0, 3, "gl_") == 0)
            continue;
        const UniformKind kind = KindOfUniformType(type);
        if (kind.form == UniformKind::None)
            continue;

        const bool isArray = EndsWith(glName, "[0]") || arraySize > 1;
        int elements = 1;
        if (isArray && arraySize > kMaxUniformArraySize)
        {
            ReportLogMessage("GLSL: array sizes larger than 99 not supported", 0, "", 0, kLogModeError, 0);
            elements = kMaxUniformArraySize;
        }
        else if (isArray)
            elements = std::max(arraySize, 1);
        const std::string glBase = EndsWith(glName, "[0]") ? glName.substr(0, glName.size() - 3) : glName;
        const std::string registeredBase =
            EndsWith(registered, "[0]") ? registered.substr(0, registered.size() - 3) : registered;

        UniformPlace blockPlace;
        bool blockPlaceRead = false;
        for (int element = 0; element < elements; ++element)
        {
            const std::string elementGLName = isArray ? glBase + "[" + std::to_string(element) + "]" : glName;
            const std::string elementName = isArray ? registeredBase + std::to_string(element) : registered;
            GLint location = gl.GetUniformLocation(program, elementGLName.c_str());
            int block = -1;
            if (location == -1)
            {
                // A member of a uniform block: its byte offset in the block is its location.
                if (!blockPlaceRead)
                {
                    blockPlace = BlockPlaceOfUniform(program, static_cast<GLuint>(index));
                    blockPlaceRead = true;
                }
                if (blockPlace.block < 0 || blockPlace.block >= blockCount)
                    continue;
                location = blockPlace.location + element * blockPlace.arrayStride;
                block = blockPlace.block;
            }
            switch (kind.form)
            {
            case UniformKind::Vector:
                table.AddVectorParam(location, kind.dataType, kind.size, elementName.c_str(), block, names);
                break;
            case UniformKind::Matrix:
                table.AddMatrixParam(location, kind.dataType, elementName.c_str(), kind.size, kind.size, block, names,
                                     block >= 0 ? blockPlace.matrixStride : 0);
                break;
            case UniformKind::Texture:
                if (assignSamplerUnits && block < 0)
                {
                    const int unit = static_cast<int>(table.GetTextureParams().size());
                    gl.Uniform1i(location, unit);
                    table.AddTextureParam(elementName.c_str(), unit, -1, kind.dimension, names);
                }
                break;
            case UniformKind::None:
                break;
            }
        }
    }
}

void FillProgramParams(GLuint program, GpuProgramParamTable& table, PropertyNamesSet* names)
{
    if (DeviceStateGLES* state = GetCurrentDeviceStateGLES())
        UseProgramCached(*state, program);
    else
        GLES().UseProgram(program);
    FillUniformParams(program, table, names, true);
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        for (const GpuProgramParamTable::ConstantBuffer& buffer : table.GetConstantBuffers())
            device->SetShaderConstantBuffers(buffer.nameID, buffer.size);
    }
}

const uint8_t* ApplyProgramValues(UniformCacheGLES& cache, const GpuProgramParamTable& table,
                                  const BuiltinShaderParamValues* builtins, const uint8_t* packedValues)
{
    const GLESDispatch& gl = GLES();
    for (const GpuProgramValueParam& param : table.GetValueParams())
    {
        const int32_t id = param.nameID;
        const int builtinIndex = FastPropertyName::BuiltinIndex(id);
        if (param.rows == 1 && param.arraySize < 2)
        {
            float vector[4];
            if (packedValues != nullptr)
            {
                std::memcpy(vector, packedValues, sizeof(vector));
                packedValues += GpuProgramParamTable::kVectorValueSize;
            }
            else if (builtins != nullptr && FastPropertyName::IsBuiltinVector(id) &&
                     builtinIndex < kBuiltinVectorParamCount)
                std::memcpy(vector, builtins->vectors[builtinIndex], sizeof(vector));
            else
                continue;
            SetUniformCachedN(cache, param.dataType != kShaderParamFloat, param.location, vector, param.columns);
            continue;
        }

        float matrix[16] = {};
        if (packedValues != nullptr)
        {
            int32_t floats = 0;
            std::memcpy(&floats, packedValues, sizeof(floats));
            packedValues += sizeof(floats);
            // The table writes at most 16 floats per value.
            floats = std::clamp(floats, 0, 16);
            std::memcpy(matrix, packedValues, static_cast<size_t>(floats) * sizeof(float));
            packedValues += static_cast<size_t>(floats) * sizeof(float);
        }
        else if (builtins != nullptr && FastPropertyName::IsBuiltinMatrix(id) && builtinIndex < kBuiltinMatrixParamCount)
            std::memcpy(matrix, builtins->matrices[builtinIndex], sizeof(matrix));
        else
            continue;
        if (param.rows == 3 && param.columns == 3)
        {
            const float upperLeft[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                        matrix[6], matrix[8], matrix[9], matrix[10]};
            gl.UniformMatrix3fv(param.location, 1, GL_FALSE, upperLeft);
        }
        else
            gl.UniformMatrix4fv(param.location, 1, GL_FALSE, matrix);
    }
    return packedValues;
}

const uint8_t* WriteConstantBufferValues(ConstantBuffersGLES& buffers, const GpuProgramParamTable& table,
                                        const uint8_t* packedValues)
{
    if (packedValues == nullptr)
        return nullptr;
    constexpr int kBlockMatrixStride = 16; // std140: every column of a matrix on a vec4 boundary
    for (const GpuProgramParamTable::ConstantBuffer& block : table.GetConstantBuffers())
    {
        const int index = buffers.Find(block.nameID, block.bindPoint, block.size);
        for (const GpuProgramValueParam& param : block.params)
        {
            if (param.rows == 1 && param.arraySize < 2)
            {
                float vector[4];
                std::memcpy(vector, packedValues, sizeof(vector));
                packedValues += GpuProgramParamTable::kVectorValueSize;
                const int columns = std::clamp<int>(param.columns, 1, 4);
                if (param.dataType == kShaderParamFloat)
                    buffers.SetData(index, param.location, vector, columns * 4);
                else
                {
                    int32_t integers[4];
                    for (int c = 0; c < 4; ++c)
                        integers[c] = static_cast<int32_t>(vector[c]);
                    buffers.SetData(index, param.location, integers, columns * 4);
                }
                continue;
            }
            int32_t floats = 0;
            std::memcpy(&floats, packedValues, sizeof(floats));
            floats = std::clamp(floats, 0, 16);
            float matrix[16] = {};
            std::memcpy(matrix, packedValues + sizeof(floats), static_cast<size_t>(floats) * sizeof(float));
            packedValues += sizeof(floats) + static_cast<size_t>(floats) * sizeof(float);
            if (param.rows == 4 && param.columns == 4)
            {
                buffers.SetData(index, param.location, matrix, 64);
                continue;
            }
            // Smaller matrices: the upper-left columns of the 4 x 4 value, each on its own vec4.
            const int rows = std::clamp<int>(param.rows, 1, 4), columns = std::clamp<int>(param.columns, 1, 4);
            for (int column = 0; column < columns; ++column)
                buffers.SetData(index, param.location + column * kBlockMatrixStride, matrix + 4 * column, rows * 4);
        }
    }
    return packedValues;
}

const uint8_t* SkipConstantBufferValues(const GpuProgramParamTable& table, const uint8_t* packedValues)
{
    if (packedValues == nullptr)
        return nullptr;
    for (const GpuProgramParamTable::ConstantBuffer& buffer : table.GetConstantBuffers())
    {
        for (const GpuProgramValueParam& param : buffer.params)
        {
            if (param.rows == 1 && param.arraySize < 2)
            {
                packedValues += GpuProgramParamTable::kVectorValueSize;
                continue;
            }
            int32_t floats = 0;
            std::memcpy(&floats, packedValues, sizeof(floats));
            packedValues += sizeof(floats) + static_cast<size_t>(std::clamp(floats, 0, 16)) * sizeof(float);
        }
    }
    return packedValues;
}
