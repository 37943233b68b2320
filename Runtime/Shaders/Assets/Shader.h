#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Gfx/CompiledShaderProgram.h"
#include "Runtime/Shaders/Assets/ShaderDefinition.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Shaders/ShaderErrors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GfxDevice;
struct TextureCombinersHandle;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

// The light mode of a pass (its "LightMode" tag): which render loop step draws it.
enum class ShaderLightMode : int32_t
{
    Always = 0,
    Vertex = 1,
    VertexLM = 2,
    VertexLMRGBM = 3,
    ForwardBase = 4,
    ForwardAdd = 5,
    PrePassBase = 6,
    PrePassFinal = 7,
    ShadowCaster = 8,
    ShadowCollector = 9,
};
constexpr int kShaderLightModeCount = 10;

// The rendering paths of the per-path subshader table.
enum class ShaderRenderPath : int32_t
{
    VertexLit = 0,
    VertexLitLightmaps = 1,
    Forward = 2,
    Deferred = 3,
};
constexpr int kShaderRenderPathCount = 4;

// One pass of a subshader: its description, the values read from its tags, and what it made on
// the device (render states, texture combiners or the compiled program) on first use.
class ShaderPass
{
public:
    explicit ShaderPass(const ShaderPassDefinition& definition);
    ~ShaderPass();
    ShaderPass(const ShaderPass&) = delete;
    ShaderPass& operator=(const ShaderPass&) = delete;

    const ShaderPassDefinition& GetDefinition() const { return m_Definition; }
    ShaderLightMode GetLightMode() const { return m_LightMode; }
    // Bit 0: soft vegetation.
    uint32_t GetRequiredOptions() const { return m_RequiredOptions; }
    bool HasProgram() const { return !m_Entries.empty(); }
    // The value ID of a tag of the pass; -1 when it has none.
    int32_t GetTagValue(int32_t tagID) const;

    // Device objects: made by Shader::PrepareForDevice.
    bool IsUsable() const { return m_Usable; }
    // The first compiled program of the vertex stage; null for a fixed-function pass.
    CompiledShaderProgram* GetProgram() const { return GetProgramVariant(ShaderProgramStage::Vertex, 0); }
    // The compiled program of the stage for the enabled keywords: the entry with most of its
    // keywords enabled, of those the one naming fewest keywords that are off, the first on a tie;
    // null when the stage has none on this device. Entries are compiled the first time they are
    // chosen; one the device refuses then is passed over from that time on.
    CompiledShaderProgram* GetProgramVariant(ShaderProgramStage stage, uint64_t keywordMask) const;
    // The state with the values the material's properties give its referenced fields.
    bool HasPropertyStates() const { return !m_Definition.state.propertyStates.empty(); }
    TextureCombinersHandle* GetCombiners() const { return m_Combiners; }
    const ShaderChannelMap& GetFixedFunctionChannels() const { return m_FixedFunctionChannels; }
    const DeviceBlendState* GetBlendState() const { return m_BlendState; }
    const DeviceDepthState* GetDepthState() const { return m_DepthState; }
    const DeviceStencilState* GetStencilState() const { return m_StencilState; }
    const DeviceRasterState* GetRasterState() const { return m_RasterState; }

private:
    friend class Shader;
    enum class Preparation
    {
        Usable,
        OtherPlatform, // the program is for another device: the subshader is skipped
        Failed,        // the program was refused: the subshader is disabled
    };
    Preparation Prepare(GfxDevice& device, const std::string& shaderName, ShaderErrors& errors);
    void Release(GfxDevice* device);
    // Compiles the entry on the device the pass was prepared for; false when it is refused.
    bool CompileEntry(size_t index) const;

    ShaderPassDefinition m_Definition;
    std::vector<std::pair<int32_t, int32_t>> m_Tags;
    ShaderLightMode m_LightMode = ShaderLightMode::Always;
    uint32_t m_RequiredOptions = 0;
    // The pass's programs (a single-text pass is one entry without keywords), each with the
    // mask of its keywords, and what each compiled to on the device (null: another device's).
    std::vector<ShaderProgramEntry> m_Entries;
    std::vector<uint64_t> m_EntryMasks;
    enum class EntryState : uint8_t
    {
        OtherDevice,
        NotCompiled,
        Compiled,
        Refused,
    };
    // Filled as entries are first chosen: a pass of many variants compiles those it draws with.
    mutable std::vector<EntryState> m_EntryStates;
    mutable std::vector<std::unique_ptr<CompiledShaderProgram>> m_Variants;
    // Each stage's last choice, null when the stage has no program here: the draws of a frame
    // mostly ask with the keywords of the one before. Valid until the pass is released or
    // prepared again (compiling or refusing another entry never changes which compiled entry
    // wins, nor gives a stage without candidates one).
    struct ChosenVariant
    {
        bool valid = false;
        uint64_t keywordMask = 0;
        CompiledShaderProgram* program = nullptr;
    };
    mutable ChosenVariant m_LastChosen[2];
    // Where lazily compiled entries report: the device, name and errors of the preparing shader.
    GfxDevice* m_PreparedDevice = nullptr;
    const std::string* m_ShaderName = nullptr;
    ShaderErrors* m_Errors = nullptr;

    bool m_Usable = false;
    TextureCombinersHandle* m_Combiners = nullptr;
    ShaderChannelMap m_FixedFunctionChannels;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
};

struct SubShader
{
    std::vector<std::pair<int32_t, int32_t>> tags;
    int lod = 0;
    int queue = 2000;
    std::vector<std::unique_ptr<ShaderPass>> passes;
    bool hasForwardAddPass = false;
    bool forwardAddSupportsShadows = false;
    int shadowCasterPass = -1;
    // Every non-built-in property ID the passes read, sorted.
    std::vector<int32_t> propertyIDs;
    bool supported = true;

    int32_t GetTagValue(int32_t tagID) const;
    int GetPassCount() const { return static_cast<int>(passes.size()); }
    ShaderPass& GetPass(int index) { return *passes[index]; }
};

// A shader asset: its parsed form (built from a definition made in code; the text reader
// fills the same form), its programs on the current device, and the swap for the error shader
// when they failed.
class Shader : public TextAsset
{
public:
    using Base = TextAsset;
    static constexpr int32_t kClassID = 48;
    static constexpr int32_t kBaseClassID = 49;
    static constexpr const char* kClassName = "Shader";
    static constexpr bool kIsAbstract = false;

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    void Awaken(AwakeMode mode) override;
    int32_t GetMemoryUsage() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Replaces the parsed form; device objects are made again on next use.
    void SetDefinition(const ShaderDefinition& definition);
    // Reads shader text and builds from it. Malformed text is logged with the shader's name and
    // line, kept in the error set, and the shader draws with the error shader; false then.
    bool ParseText(const std::string& text);
    // A new text parses at once.
    void SetScript(const std::string& text) override;
    // What went wrong reading the text or making its programs.
    const ShaderErrors& GetErrors() const { return m_Errors; }
    // The shader named by Fallback; null when none is named or found.
    Shader* GetFallback() const;
    const ShaderDefinition& GetDefinition() const { return m_Definition; }
    const std::string& GetShaderName() const { return m_Definition.name; }

    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) { return *m_SubShaders[index]; }
    // The first supported subshader; -1 when there is none.
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    SubShader* GetActiveSubShader();
    int GetPassCount();
    int GetQueue() const;
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    // The subshader drawn on a rendering path; -1 when none fits.
    int GetSubShaderForRenderPath(ShaderRenderPath path) const { return m_PathSubShaders[static_cast<int>(path)]; }

    // False once the shader was swapped for the error shader.
    bool IsSupported() const { return !m_Runtime.IsUsingErrorShader(); }
    // The value ID of the tag: the active subshader's, else (unless currentSubShaderOnly) the
    // first subshader that has it; -1 when none.
    int32_t GetTagValue(int32_t tagID, bool currentSubShaderOnly) const;
    // The first subshader carrying the tag with that value; -1 when none.
    int FindSubShaderWithTag(int32_t tagID, int32_t valueID) const;
    // The subshader's shadow-caster pass, else the first one along the fallbacks; null when none.
    ShaderPass* GetShadowCasterPass(int subShaderIndex);
    // The shader named under the dependency key; null when none is named or found.
    Shader* GetDependency(const std::string& key) const;
    // The property definitions, in declaration order.
    const std::vector<ShaderPropertyDefinition>& GetProperties() const { return m_Definition.properties; }

    // The shader whose passes draw: this one; when none of its subshaders runs on the device, the
    // first shader along its fallbacks that has one; the error shader after the swap.
    Shader& GetShaderForDrawing();
    ShaderRuntime& GetRuntime() { return m_Runtime; }
    // Makes the device objects of every pass once per device and picks the active subshader;
    // without one, the first fallback that can run draws instead. False when neither this shader
    // nor a fallback can run (the shader is then swapped at the end of the frame).
    bool PrepareForDevice(GfxDevice& device);
    // Frees what the passes made on the device; made again on next use.
    void ReleaseDeviceObjects();

    // Every live shader, in creation order.
    static const std::vector<Shader*>& GetLiveShaders();
    // A count over every shader, changed whenever one is made or destroyed or its subshaders,
    // their passes, its path subshaders or its active subshader may have changed: what was
    // found from shaders' forms holds while it stays the same.
    static uint64_t GetFormGeneration();

private:
    void BuildParsedForm();
    static void NoteFormChanged();

    ShaderDefinition m_Definition;
    std::vector<std::unique_ptr<SubShader>> m_SubShaders;
    int m_ActiveSubShader = -1;
    int m_PathSubShaders[kShaderRenderPathCount] = {-1, -1, -1, -1};
    bool m_IgnoreProjector = false;
    ShaderRuntime m_Runtime;
    ShaderErrors m_Errors;
    // The fallback that draws in this shader's place on the prepared device (0: none), by
    // instance ID so that a fallback destroyed meanwhile is not drawn.
    int32_t m_DrawingFallback = 0;
    // The text the parsed form was read from, as a hash: a read that brings another text in
    // makes the form again when the shader awakens.
    size_t m_ParsedTextHash = 0;
    // The serial of the device the passes were prepared for (0: none). A pointer would be taken
    // for a new device made where a destroyed one stood, whose programs the passes still named.
    uint64_t m_PreparedDeviceSerial = 0;
};

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
}

// The light mode named by a "LightMode" tag value (case-insensitive); Always for an unknown name.
ShaderLightMode ShaderLightModeFromName(const std::string& name);
const char* ShaderLightModeName(ShaderLightMode mode);
// The render queue a "Queue" tag value names ("Background", "Geometry", "AlphaTest",
// "Transparent", "Overlay", each with an optional "+N" or "-N", or a number); -1 when unreadable.
int ParseShaderQueue(const std::string& text);
