// The 2.0 device's set-up before every draw: built-in values, the program to draw with and
// the per-object matrices.
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Gfx/GLES/ObjectMatricesGLES.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kGlslVersionGLES20 = 200;
constexpr int kGlslVersionGLES30 = 300;
constexpr int kMatrix4x4Bytes = 64;

enum ObjectMatrix : int
{
    kObjectMvp = 0,
    kObjectModelView = 1,
    kObjectToWorld = 2,
    kWorldToObject = 3,
    kObjectTransposeModelView = 4,
    kObjectInvTransModelView = 5,
    kObjectTexture0 = 6,
    kObjectNormalMatrix = 14,
};

void Copy4(float (&destination)[4], const float* source)
{
    std::copy(source, source + 4, destination);
}

// The buffer of the block a parameter lives in, bound to the block's binding point; -1 when
// the program has no such block or the device no buffer for it.
int BlockBufferOf(ConstantBuffersGLES& buffers, const GpuProgramParamTable& table, const BuiltinParamIndex& entry)
{
    for (const GpuProgramParamTable::ConstantBuffer& block : table.GetConstantBuffers())
        if (block.nameID == entry.constantBufferID)
            return buffers.Find(block.nameID, block.bindPoint, block.size);
    return -1;
}

// Writes into a block when the parameter lives in one (a uniform buffer), else sends it.
struct MatrixSender
{
    ConstantBuffersGLES& buffers;
    const GpuProgramParamTable& table;

    void Send(const BuiltinParamIndex& entry, const Matrix4x4f& matrix) const
    {
        if (entry.constantBufferID == -1)
        {
            GLES().UniformMatrix4fv(entry.gpuIndex, 1, GL_FALSE, matrix.m_Data);
            return;
        }
        buffers.SetData(BlockBufferOf(buffers, table, entry), entry.gpuIndex, matrix.m_Data, kMatrix4x4Bytes);
    }

    void Send3x3(const BuiltinParamIndex& entry, const float matrix[9]) const
    {
        if (entry.constantBufferID == -1)
        {
            GLES().UniformMatrix3fv(entry.gpuIndex, 1, GL_FALSE, matrix);
            return;
        }
        // Each column at the block's matrix stride: nine packed floats would shear the
        // second and third columns in a std140 block.
        const int index = BlockBufferOf(buffers, table, entry);
        const int stride = entry.matrixStride > 0 ? entry.matrixStride : 16;
        for (int column = 0; column < 3; ++column)
            buffers.SetData(index, entry.gpuIndex + column * stride, matrix + 3 * column, 12);
    }
};
} // namespace

void GfxDeviceGLES20::ApplyFixedFunctionOrProgram(bool)
{
    if (!m_TargetsBound)
        BindCurrentTargets();
    float modelViewData[16];
    GetWorldViewMatrix(modelViewData);
    const Matrix4x4f& modelView = m_WorldView;

    float(*vectors)[4] = m_BuiltinParamValues.vectors;
    if (m_State.lightingEnabled)
    {
        Copy4(vectors[kShaderVecFrontMaterialEmission], m_State.materialEmission);
        Copy4(vectors[kShaderVecFrontMaterialAmbient], m_State.materialAmbient);
        Copy4(vectors[kShaderVecFrontMaterialDiffuse], m_State.materialDiffuse);
        Copy4(vectors[kShaderVecFrontMaterialSpecular], m_State.materialSpecular);
        std::fill(vectors[kShaderVecFrontMaterialShininess], vectors[kShaderVecFrontMaterialShininess] + 4,
                  m_State.materialShininess);
    }
    if (static_cast<int>(m_FogParams.mode) > 0)
    {
        Copy4(vectors[kShaderVecFogColor], m_FogParams.color);
        ComputeGlslFogParams(m_FogParams, vectors[kShaderVecFogParams]);
    }
    std::fill(vectors[kShaderVecAlphaTestReference], vectors[kShaderVecAlphaTestReference] + 4,
              m_State.alphaReference);

    UniformCacheGLES* cache = nullptr;
    const GpuProgramParamTable* table = nullptr;
    const bool uniformBuffers = UsesUniformBuffers();
    m_CanDraw = true;
    if (m_CurrentProgram == nullptr)
    {
        Copy4(vectors[kShaderVecFFColor], m_State.fixedFunctionColor);
        const int units = std::min(m_State.activeTextureUnitCount, kMaxSupportedTextureUnits);
        for (int unit = 0; unit < units; ++unit)
            Copy4(vectors[kShaderVecTextureEnvColor0 + unit], m_State.textureUnits[unit].environmentColor);

        FixedFunctionStateGLES key;
        BuildFixedFunctionKey(m_State, static_cast<int>(m_FogParams.mode), key);
        FixedFunctionProgramGLES& program =
            uniformBuffers ? GetFixedFunctionCacheGLES30().FindOrCreate(key, kGlslVersionGLES30, true)
                           : GetFixedFunctionCacheGLES20().FindOrCreate(key, kGlslVersionGLES20, false);
        if (program.GetProgram() == 0)
        {
            // Program 0 would draw undefined pixels; the draws of this state are skipped.
            if (!program.FailureReported())
            {
                ReportLogMessage("Fixed-function program could not be linked; its draws are skipped", 0, "",
                                 __LINE__, kLogModeError, 0);
                program.FailureReported() = true;
            }
            m_CanDraw = false;
            return;
        }
        // A generated program's blocks take their binding points afresh.
        if (uniformBuffers)
            m_State.constantBuffers.ResetBindings();
        program.Apply(m_BuiltinParamValues);
        cache = &program.GetUniformCache();
        table = &program.GetParams();
    }
    else
    {
        auto* glsl = static_cast<GlslGpuProgramGLES*>(m_CurrentProgram);
        if (uniformBuffers)
        {
            // Binding points belong to the program drawn now: a point another program's buffer
            // kept would be bound after this program's own and win.
            m_State.constantBuffers.ResetBindings();
            for (const GpuProgramParamTable::ConstantBuffer& block : m_CurrentProgramParams->GetConstantBuffers())
                m_State.constantBuffers.Find(block.nameID, block.bindPoint, block.size);
        }
        const uint8_t* values = m_State.parameterValues.empty() ? nullptr : m_State.parameterValues.data();
        const int fogMode = ApplyGlslProgram(*glsl, *m_CurrentProgramParams, values);
        if (glsl->GetVariant(0).program == 0)
        {
            m_CanDraw = false;
            return;
        }
        cache = &glsl->GetVariant(fogMode).cache;
        table = m_CurrentProgramParams;
    }

    const BuiltinParamIndices& objectParams = table->GetBuiltinParams();
    m_BuiltinParamIndices[0] = &objectParams;
    const BuiltinParamIndex* entries = objectParams.entries;
    const bool uniformScale = m_State.scaleKind == 1;
    const float scaleW = m_BuiltinParamValues.scale[3];
    const auto present = [&](int index) { return entries[index].gpuIndex != -1; };
    const MatrixSender sender{m_State.constantBuffers, *table};
    const auto SendMatrix = [&](const BuiltinParamIndex& entry, const Matrix4x4f& matrix) { sender.Send(entry, matrix); };

    if (present(kObjectMvp))
        SendMatrix(entries[kObjectMvp], m_Projection * modelView);
    if (present(kObjectModelView))
        SendMatrix(entries[kObjectModelView], modelView);
    if (present(kObjectTransposeModelView))
    {
        Matrix4x4f transposed = modelView;
        SendMatrix(entries[kObjectTransposeModelView], transposed.Transpose());
    }
    if (present(kObjectInvTransModelView))
        SendMatrix(entries[kObjectInvTransModelView],
                   InverseTransposeAffine(ScaleFreeMatrix(modelView, m_State.scaleKind, scaleW)));
    if (present(kObjectToWorld))
        SendMatrix(entries[kObjectToWorld], m_World);
    if (present(kWorldToObject))
    {
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(ScaleFreeMatrix(m_World, m_State.scaleKind, scaleW), inverse);
        SendMatrix(entries[kWorldToObject], inverse);
    }
    if (present(kObjectNormalMatrix))
    {
        float normalMatrix[9];
        UpperLeft3x3(uniformScale ? ScaleFreeMatrix(modelView, 1, scaleW) : modelView, normalMatrix);
        sender.Send3x3(entries[kObjectNormalMatrix], normalMatrix);
    }
    const BuiltinParamIndex& scale = entries[kBuiltinScaleParamIndex];
    if (scale.gpuIndex != -1 && scale.columns >= 1 && scale.columns <= 4)
    {
        // Inside a block its location is a byte offset, never a uniform location.
        if (scale.constantBufferID != -1)
            m_State.constantBuffers.SetData(BlockBufferOf(m_State.constantBuffers, *table, scale), scale.gpuIndex,
                                            m_BuiltinParamValues.scale, scale.columns * 4);
        else
            SetUniformCachedN(*cache, false, scale.gpuIndex, m_BuiltinParamValues.scale, scale.columns);
    }

    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
        if (present(kObjectTexture0 + unit))
            SendMatrix(entries[kObjectTexture0 + unit],
                       TextureMatrixForUnit(m_State.textureUnits[unit], unit < m_State.activeTextureUnitCount,
                                            modelView, m_World));
    if (uniformBuffers)
        m_State.constantBuffers.UpdateAndBind();
}

bool GfxDeviceGLES20::UsesUniformBuffers() const
{
    return GetGraphicsCaps().gles.hasUniformBuffers;
}

void GfxDeviceGLES20::SetShaderConstantBuffers(int nameID, int size)
{
    if (UsesUniformBuffers())
        m_State.constantBuffers.Create(nameID, size);
}
