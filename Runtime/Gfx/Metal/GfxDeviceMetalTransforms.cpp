// Transforms of the Metal device and what each draw writes of them: the derived matrices, the
// texture matrices, the scale and the renderer's property overrides, into the bound programs'
// slices of the constant block; and the cached texture bindings.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalCommandEncoders.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Indices of the per-object matrices in a table's built-in list.
enum ObjectMatrixMetal : int
{
    kObjectMatrixMVP = 0,
    kObjectMatrixModelView = 1,
    kObjectMatrixObject2World = 2,
    kObjectMatrixWorld2Object = 3,
    kObjectMatrixTransposeModelView = 4,
    kObjectMatrixInvTransModelView = 5,
    kObjectMatrixTexture0 = 6,
    kObjectMatrixNormal = 14,
};
constexpr int kMetalTextureStages = 8;

void ScaleUpperLeft3x3(Matrix4x4f& matrix, float scale)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, column) *= scale;
}

// The matrix with its upper-left 3 x 3 multiplied by the inverse scale when the world transform
// has uniform scale (kind 1), so that the inverse needs no renormalising.
Matrix4x4f ScaleFreeMetal(const Matrix4x4f& matrix, int kind, float inverseScale)
{
    Matrix4x4f result = matrix;
    if (kind == 1)
        ScaleUpperLeft3x3(result, inverseScale);
    return result;
}

Matrix4x4f InvertAffineMetal(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    Matrix4x4f::InvertAffine(matrix, inverse);
    return inverse;
}
} // namespace

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_TransformDirty |= 1u;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatView], matrix.m_Data, sizeof(matrix.m_Data));
    const Matrix4x4f projection(m_BuiltinParamValues.matrices[kShaderMatProj]);
    const Matrix4x4f viewProjection = projection * matrix;
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatViewProj], viewProjection.m_Data, sizeof(viewProjection.m_Data));
    m_World.SetIdentity();
    m_TransformDirty |= 3u;
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    // Metal's clip space runs from 0 to w in depth; the view-projection follows at the next view.
    Matrix4x4f device = matrix;
    MakeDeviceProjection(device, false, GetInvertProjectionMatrix());
    std::memcpy(m_BuiltinParamValues.matrices[kShaderMatProj], device.m_Data, sizeof(device.m_Data));
}

const Matrix4x4f& GfxDeviceMetal::GetWorldView()
{
    if (m_TransformDirty & 3u)
    {
        m_WorldView = m_View * m_World;
        m_TransformDirty &= ~3u;
    }
    return m_WorldView;
}

void GfxDeviceMetal::GetWorldViewMatrix(float outMatrix[16]) const
{
    if (m_TransformDirty & 3u)
    {
        m_WorldView = m_View * m_World;
        m_TransformDirty &= ~3u;
    }
    std::memcpy(outMatrix, m_WorldView.m_Data, 16 * sizeof(float));
}

const float* GfxDeviceMetal::GetViewMatrix() const { return m_View.m_Data; }

const float* GfxDeviceMetal::GetDeviceProjectionMatrix() const { return m_BuiltinParamValues.matrices[kShaderMatProj]; }

void GfxDeviceMetal::SetWorldTransformType(int scaleKind, bool mirrored)
{
    m_WorldTransformKind = scaleKind;
    if (mirrored != m_MirroredWorld)
    {
        m_MirroredWorld = mirrored;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert)
{
    if (invert == GetInvertProjectionMatrix())
        return;
    GfxThreadableDevice::SetInvertProjectionMatrix(invert);
    // Winding and the stencil faces depend on the flip.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetTexture(int shaderStage, int unit, int samplerUnit, TextureID texture, TextureDimension,
                                float mipBias)
{
    if (shaderStage < 0 || shaderStage >= kShaderTypeCount || unit < 0 || unit >= 32)
        return;
    // +infinity keeps the bias the unit has.
    if (mipBias != std::numeric_limits<float>::infinity())
        m_BoundTextureBias[shaderStage][unit] = mipBias;
    if (m_BoundTextures[shaderStage][unit] == texture)
        return;
    MetalEnsureRenderPass();
    // An ID the texture manager does not know binds nothing and is not remembered, so the next
    // call with it tries again.
    if (m_Textures->BindMetalTexture(MetalCurrentRenderEncoder(), shaderStage, unit, samplerUnit, texture))
        m_BoundTextures[shaderStage][unit] = texture;
}

void GfxDeviceMetal::ApplyStateForDraw(bool)
{
    const Matrix4x4f& worldView = GetWorldView();
    MetalEnsureRenderPass();
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    const Matrix4x4f projection(m_BuiltinParamValues.matrices[kShaderMatProj]);
    const float inverseScale = m_BuiltinParamValues.scale[3];
    for (int type = 1; type < kShaderTypeCount; ++type)
    {
        auto* program = static_cast<GpuProgramMetal*>(m_BoundPrograms[type]);
        const GpuProgramParamTable* table = m_BoundParams[type];
        if (program == nullptr || table == nullptr)
            continue;
        const BuiltinParamIndices& builtins = table->GetBuiltinParams();
        m_BuiltinParamIndices[type] = &builtins;
        uint8_t* slice = m_ConstantBuffer.StageData(program->GetStage());
        const int32_t sliceSize = table->GetConstantBuffers().empty() ? 0 : table->GetConstantBuffers().front().size;
        // Offsets come from the program's text: a matrix that would not lie inside the program's
        // slice is not written.
        const auto slot = [&](int index, int32_t bytes) -> uint8_t* {
            const int32_t offset = builtins.entries[index].gpuIndex;
            if (slice == nullptr || offset < 0 || offset > sliceSize - bytes)
                return nullptr;
            return slice + offset;
        };
        const auto writeMatrix = [&](int index, const auto& compute) {
            if (uint8_t* destination = slot(index, 64))
            {
                const Matrix4x4f matrix = compute();
                std::memcpy(destination, matrix.m_Data, 64);
            }
        };
        writeMatrix(kObjectMatrixMVP, [&] { return projection * worldView; });
        writeMatrix(kObjectMatrixModelView, [&] { return worldView; });
        writeMatrix(kObjectMatrixTransposeModelView, [&] {
            Matrix4x4f transposed = worldView;
            return transposed.Transpose();
        });
        writeMatrix(kObjectMatrixInvTransModelView, [&] {
            Matrix4x4f inverse = InvertAffineMetal(ScaleFreeMetal(worldView, m_WorldTransformKind, inverseScale));
            return inverse.Transpose();
        });
        writeMatrix(kObjectMatrixObject2World, [&] { return m_World; });
        writeMatrix(kObjectMatrixWorld2Object,
                    [&] { return InvertAffineMetal(ScaleFreeMetal(m_World, m_WorldTransformKind, inverseScale)); });
        writeMatrix(kObjectMatrixNormal, [&] {
            Matrix4x4f normal = ScaleFreeMetal(worldView, m_WorldTransformKind, inverseScale);
            normal[12] = normal[13] = normal[14] = 0.0f;
            normal[15] = worldView[15];
            return normal;
        });
        const BuiltinParamIndex& scale = builtins.entries[kBuiltinScaleParamIndex];
        const int32_t scaleBytes = std::clamp<int32_t>(scale.columns, 0, 4) * 4;
        if (uint8_t* destination = slot(kBuiltinScaleParamIndex, scaleBytes); destination != nullptr && scaleBytes > 0)
            std::memcpy(destination, m_BuiltinParamValues.scale, static_cast<size_t>(scaleBytes));
        for (int stage = 0; stage < kMetalTextureStages; ++stage)
            writeMatrix(kObjectMatrixTexture0 + stage, [&] { return TextureMatrixForStage(stage); });
        // A program without constants reads no buffer 0.
        if (encoder != nullptr && sliceSize > 0)
            m_ConstantBuffer.Bind(program->GetStage(), *encoder);
    }
    for (int type = 1; type < kShaderTypeCount; ++type)
        if (m_BoundPrograms[type] != nullptr && m_BoundParams[type] != nullptr)
            ApplyPropertyOverrides(type);
    m_OverrideValues.Clear();
    m_OverrideDescriptors.Clear();
    m_ConstantBuffer.DuplicateBlock();
}

Matrix4x4f GfxDeviceMetal::TextureMatrixForStage(int stage)
{
    if (stage >= m_ActiveTextureStageCount)
        return Matrix4x4f();
    const TextureStageStateMetal& state = m_Stages[stage];
    switch (state.texGenMode)
    {
    case 3: return Matrix4x4f(state.matrix) * GetWorldView();
    case 4:
    case 5:
    {
        Matrix4x4f matrix = GetWorldView();
        const float length = std::sqrt(m_World[0] * m_World[0] + m_World[1] * m_World[1] + m_World[2] * m_World[2]);
        const float scale = length > 0.0f ? 1.0f / length : 1.0f;
        for (int i = 0; i < 12; ++i)
            matrix[i] *= scale;
        matrix[12] = matrix[13] = matrix[14] = 0.0f;
        return matrix;
    }
    case 0:
    case 1:
    case 2: return state.identityMatrix ? Matrix4x4f() : Matrix4x4f(state.matrix);
    default:
        // Whatever the block held before would be a stale matrix; the identity is harmless.
        ReportLogMessage(FormatString("Unknown TexGen mode %d", state.texGenMode).c_str(), 0, "", __LINE__,
                         kLogModeError, 0);
        return Matrix4x4f();
    }
}

void GfxDeviceMetal::ApplyPropertyOverrides(int shaderType)
{
    auto* program = static_cast<GpuProgramMetal*>(m_BoundPrograms[shaderType]);
    const GpuProgramParamTable* table = m_BoundParams[shaderType];
    if (program == nullptr || table == nullptr)
        return;
    uint8_t* slice = m_ConstantBuffer.StageData(program->GetStage());
    const int32_t sliceSize = table->GetConstantBuffers().empty() ? 0 : table->GetConstantBuffers().front().size;
    const size_t valueCount = m_OverrideValues.size() / 16;
    const auto valueAt = [&](size_t index) { return reinterpret_cast<const float*>(m_OverrideValues.data() + index * 16); };
    for (size_t d = 0; d + 3 <= m_OverrideDescriptors.size(); d += 3)
    {
        const auto nameID = static_cast<int32_t>(m_OverrideDescriptors[d]);
        const uint32_t shape = m_OverrideDescriptors[d + 1];
        const uint32_t first = m_OverrideDescriptors[d + 2];
        const int rows = static_cast<int>((shape >> 8) & 0xFF);
        const int columns = static_cast<int>(shape & 0xFF);
        const auto dimension = static_cast<TextureDimension>((shape >> 16) & 0xFF);
        if (first >= valueCount)
            continue;
        if (static_cast<int>(dimension) != 0)
        {
            const GpuProgramParamTable::TextureParam* texture = table->FindTextureParam(nameID, dimension);
            if (texture == nullptr)
                continue;
            TextureID id;
            std::memcpy(&id, valueAt(first), sizeof(id));
            SetTexture(shaderType, texture->unit, texture->samplerUnit, id, dimension,
                       std::numeric_limits<float>::infinity());
            continue;
        }
        int bufferIndex = -1;
        const GpuProgramValueParam* param = table->FindValueParam(nameID, &bufferIndex);
        if (param == nullptr || bufferIndex != 0 || slice == nullptr)
            continue;
        float elements[16] = {};
        int count = 0;
        int dataType = param->dataType;
        if (rows == 4)
        {
            if (first + 4 > valueCount)
                continue;
            std::memcpy(elements, valueAt(first), sizeof(elements));
            count = 16;
            dataType = dataType == 0 ? 0 : 3;
        }
        else if (rows == 1)
        {
            std::memcpy(elements, valueAt(first), 16);
            if (columns < 4)
                elements[1] = elements[2] = elements[3] = 0.0f;
            count = std::clamp<int>(param->columns, 1, 4);
            if (dataType == 1 || dataType == 2)
                dataType = 1;
        }
        else
            continue;
        const int bytesPerElement = dataType == 3 || dataType == 4 ? 2 : 4;
        if (param->location < 0 || param->location > sliceSize - count * bytesPerElement)
            continue;
        WriteMetalParamValue(slice + param->location, dataType, elements, count);
    }
}
