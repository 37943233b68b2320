#pragma once

#include "Runtime/Gfx/GLES/UniformCacheGLES.h"
#include "Runtime/Gfx/GpuProgram.h"

#include <GLES2/gl2.h>

#include <string>

class GpuProgramParamTable;
class ShaderChannelMap;
struct GfxFogParams;

// The GPU program of the OpenGL ES devices: one GLSL text holding both stages ("#ifdef VERTEX"
// and "#ifdef FRAGMENT" sections), compiled and linked (or loaded from a cached binary), its
// attributes bound to the vertex channels and its uniforms entered in the parameter table.
// Besides the plain variant 0 it can have one variant per fog mode (1 linear, 2 exponential,
// 3 exponential squared), patched from the plain texts on first use.
class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    static constexpr int kFogModeCount = 4;

    struct Variant
    {
        GLuint program = 0;
        GLuint vertexShader = 0;
        GLuint fragmentShader = 0;
        UniformCacheGLES cache;
        GLint fogColorLocation = -1;
        GLint fogParamsLocation = -1;
        bool fogFailed = false;
        // A draw asked for this fog mode and got the plain variant instead; said once.
        bool fallbackReported = false;
    };

    // Makes variant 0 from the text after the "!!GLES"/"!!GLES3" prefix; the parameters get
    // its parameter table and channel map. An empty text makes nothing (and is supported).
    GlslGpuProgramGLES(const std::string& source, GpuProgramParameters& parameters);
    ~GlslGpuProgramGLES() override;

    // Values are sent at draw time by ApplyGlslProgram.
    void ApplyGpuProgram(const GpuProgramParamTable&, const uint8_t*) override {}

    Variant& GetVariant(int fogMode) { return m_Variants[fogMode]; }
    const Variant& GetVariant(int fogMode) const { return m_Variants[fogMode]; }
    // The prepared texts of variant 0, input of every fog patch.
    const std::string& GetVertexText() const { return m_VertexText; }
    const std::string& GetFragmentText() const { return m_SourceText; }
    void KeepTexts(const std::string& vertexText, const std::string& fragmentText);

private:
    Variant m_Variants[kFogModeCount];
    std::string m_VertexText;
};

// The GLSL program factory both OpenGL ES devices install.
GpuProgram* CreateGlslGpuProgramGLES(const char* text, GpuProgramParameters& parameters);

// Splits the text into its stages and compiles variant 0 from them; true on success.
bool CreateProgramFromSource(GlslGpuProgramGLES& program, const std::string& source, ShaderChannelMap& channels);

// Compiles and links the variant's program (created by the caller) from the two texts, or
// links it from its cached binary. Variant 0 binds its attributes from the vertex text, the
// others copy variant 0's.
bool CompileProgram(GlslGpuProgramGLES& program, int fogMode, const std::string& vertexText,
                    const std::string& fragmentText, ShaderChannelMap& channels);

// Makes the program's variant of the fog mode when it is missing and fills the table given
// for that mode; returns the fog mode whose variant exists, or 0. A variant that could not be
// made is never tried again.
int CreateFogVariant(GpuProgram& program, int fogMode, GpuProgramParamTable& table, ShaderChannelMap& channels);

// "_kesto_FogParams" of the fog parameters: density scaled for exp2, and the linear ramp.
void ComputeGlslFogParams(const GfxFogParams& fog, float out[4]);

// Draw-time set-up: makes the variant of the device's fog mode current (variant 0 when that
// one could not be made), sends the values, binds the textures and sends the fog uniforms.
// Returns the fog mode used; 0 and nothing done for a program without variant 0.
int ApplyGlslProgram(GpuProgram& program, const GpuProgramParamTable& table, const uint8_t* packedValues);
