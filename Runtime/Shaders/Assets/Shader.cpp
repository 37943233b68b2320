#include "Runtime/Shaders/Assets/Shader.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Tinctura/TincturaParser.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <functional>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Shader)

namespace
{
std::vector<Shader*>& LiveShaders()
{
    static std::vector<Shader*>* shaders = new std::vector<Shader*>();
    return *shaders;
}

std::string ToUpperASCII(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::vector<std::pair<int32_t, int32_t>> InternTags(const ShaderTagList& tags)
{
    std::vector<std::pair<int32_t, int32_t>> interned;
    for (const auto& [name, value] : tags)
        interned.emplace_back(FindOrAddShaderTag(name), FindOrAddShaderTag(value));
    return interned;
}

int32_t FindTag(const std::vector<std::pair<int32_t, int32_t>>& tags, int32_t tagID)
{
    for (const auto& [name, value] : tags)
        if (name == tagID)
            return value;
    return -1;
}

void AddPropertyID(std::vector<int32_t>& ids, int32_t id)
{
    if (id == FastPropertyName::kInvalid || FastPropertyName::IsBuiltin(id))
        return;
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id)
        ids.insert(at, id);
}

// The uniforms a GLSL program declares ("uniform [precision] type name;"), so that per-renderer
// values reach the ones no property of the shader names (matrices cannot be declared there).
void AddUniformPropertyIDs(std::vector<int32_t>& ids, const std::string& text)
{
    for (size_t at = text.find("uniform "); at != std::string::npos; at = text.find("uniform ", at + 1))
    {
        const size_t end = text.find(';', at);
        if (end == std::string::npos)
            return;
        const size_t nameStart = text.find_last_of(" \t", end - 1);
        if (nameStart == std::string::npos || nameStart < at)
            continue;
        std::string name = text.substr(nameStart + 1, end - nameStart - 1);
        if (const size_t bracket = name.find('['); bracket != std::string::npos)
            name.resize(bracket);
        if (!name.empty() && name.find_first_of(" \t\n{}()") == std::string::npos)
            AddPropertyID(ids, FastPropertyName::FromString(name.c_str()));
    }
}

void AddColorReferenceIDs(std::vector<int32_t>& ids, const ColorPropertyReference& reference)
{
    AddPropertyID(ids, reference.wholeNameID);
    for (const FloatPropertyReference& channel : reference.channels)
        AddPropertyID(ids, channel.nameID);
}

// Fallbacks can name each other; a chain longer than this is taken to be a loop.
constexpr int kMaxFallbackDepth = 8;

// Compiles one program text; null when the device refuses it, its errors added to the set.
std::unique_ptr<CompiledShaderProgram> CompileProgram(GfxDevice& device, const std::string& text,
                                                      const std::string& shaderName, ShaderErrors& errors)
{
    SetCurrentShaderName(shaderName);
    GpuProgramParameters parameters;
    GpuProgram* program = device.CreateGpuProgram(text.c_str(), parameters);
    if (parameters.errors != nullptr)
        errors.insert(parameters.errors->begin(), parameters.errors->end());
    if (program == nullptr || !program->IsSupported())
    {
        delete program;
        return nullptr;
    }
    auto compiled = std::make_unique<CompiledShaderProgram>();
    compiled->program = program;
    compiled->paramTables[0] = parameters.paramTable != nullptr ? parameters.paramTable : new GpuProgramParamTable();
    compiled->paramTables[0]->FinalizeIfChanged();
    compiled->channels = parameters.channelMap != nullptr ? parameters.channelMap : new ShaderChannelMap();
    parameters.paramTable = nullptr;
    parameters.channelMap = nullptr;
    return compiled;
}

constexpr const char* kLightModeNames[kShaderLightModeCount] = {
    "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD", "PREPASSBASE", "PREPASSFINAL",
    "SHADOWCASTER", "SHADOWCOLLECTOR"};
} // namespace

ShaderLightMode ShaderLightModeFromName(const std::string& name)
{
    const std::string upper = ToUpperASCII(name);
    for (int mode = 0; mode < kShaderLightModeCount; ++mode)
        if (upper == kLightModeNames[mode])
            return static_cast<ShaderLightMode>(mode);
    return ShaderLightMode::Always;
}

const char* ShaderLightModeName(ShaderLightMode mode)
{
    const int index = static_cast<int>(mode);
    return index >= 0 && index < kShaderLightModeCount ? kLightModeNames[index] : "";
}

int ParseShaderQueue(const std::string& text)
{
    static const std::pair<const char*, int> kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const std::string upper = ToUpperASCII(text);
    size_t sign = upper.find_first_of("+-");
    const std::string base = upper.substr(0, sign);
    int queue = -1;
    for (const auto& [name, value] : kQueues)
        if (base == name)
            queue = value;
    if (queue == -1)
    {
        char* end = nullptr;
        const long number = std::strtol(upper.c_str(), &end, 10);
        return end != upper.c_str() && *end == '\0' && number >= 0 && number <= 5000 ? static_cast<int>(number) : -1;
    }
    if (sign == std::string::npos)
        return queue;
    char* end = nullptr;
    const long offset = std::strtol(upper.c_str() + sign, &end, 10);
    if (*end != '\0' || offset < -5000 || offset > 5000)
        return -1;
    return std::clamp(queue + static_cast<int>(offset), 0, 5000);
}

// ---- passes

ShaderPass::ShaderPass(const ShaderPassDefinition& definition) : m_Definition(definition)
{
    m_Tags = InternTags(definition.tags);
    if (!definition.program.empty())
        m_Entries.push_back(ShaderProgramEntry{ShaderProgramStage::Vertex, {}, definition.program});
    m_Entries.insert(m_Entries.end(), definition.programs.begin(), definition.programs.end());
    for (const ShaderProgramEntry& entry : m_Entries)
    {
        uint64_t mask = 0;
        for (const std::string& keyword : entry.keywords)
            if (const int bit = FindOrAddShaderKeyword(keyword); bit >= 0)
                mask |= uint64_t(1) << bit;
        m_EntryMasks.push_back(mask);
    }
    for (const auto& [name, value] : definition.tags)
    {
        const std::string upper = ToUpperASCII(name);
        if (upper == "LIGHTMODE")
            m_LightMode = ShaderLightModeFromName(value);
        else if (upper == "REQUIREOPTIONS" && ToUpperASCII(value) == "SOFTVEGETATION")
            m_RequiredOptions |= 1;
    }
}

// The shader releases the device objects first, with the device that made them.
ShaderPass::~ShaderPass() = default;

int32_t ShaderPass::GetTagValue(int32_t tagID) const
{
    return FindTag(m_Tags, tagID);
}

ShaderPass::Preparation ShaderPass::Prepare(GfxDevice& device, const std::string& shaderName, ShaderErrors& errors)
{
    const ShaderPassStateDefinition& state = m_Definition.state;
    m_BlendState = device.CreateBlendState(state.blend);
    m_DepthState = device.CreateDepthState(state.depth);
    m_RasterState = device.CreateRasterState(state.raster);
    m_StencilState = state.hasStencil ? device.CreateStencilState(state.stencil) : nullptr;

    if (HasProgram())
    {
        m_Variants.clear();
        m_Variants.resize(m_Entries.size());
        m_EntryStates.assign(m_Entries.size(), EntryState::OtherDevice);
        std::fill(std::begin(m_LastChosen), std::end(m_LastChosen), ChosenVariant{});
        m_PreparedDevice = &device;
        m_ShaderName = &shaderName;
        m_Errors = &errors;
        bool any = false;
        bool stageCompiled[2] = {false, false};
        for (size_t index = 0; index < m_Entries.size(); ++index)
        {
            if (!IsGpuProgramSupported(m_Entries[index].text.c_str(), device.GetRenderer()))
                continue;
            m_EntryStates[index] = EntryState::NotCompiled;
            any = true;
            // The first entry of each stage decides whether the pass can run here; the other
            // variants wait until a draw chooses them.
            const size_t stage = m_Entries[index].stage == ShaderProgramStage::Fragment ? 1 : 0;
            if (stageCompiled[stage])
                continue;
            if (!CompileEntry(index))
            {
                m_Variants.clear();
                m_EntryStates.clear();
                return Preparation::Failed;
            }
            stageCompiled[stage] = true;
        }
        if (!any)
            return Preparation::OtherPlatform;
    }
    else
    {
        const bool vertexColorOrLighting = state.lighting || !state.hasConstantColor;
        m_Combiners = device.CreateTextureCombiners(static_cast<int>(state.textureStages.size()),
                                                    state.textureStages.data(), nullptr, vertexColorOrLighting,
                                                    state.separateSpecular);
        if (m_Combiners == nullptr)
        {
            ReportLogMessage(FormatString("Unsupported: '%s' - Invalid texture combiner", shaderName.c_str()).c_str(),
                             0, __FILE__, __LINE__, kLogModeError, 0);
            return Preparation::Usable; // the pass alone is dropped
        }
        m_FixedFunctionChannels = ShaderChannelMap();
        if (!state.channelBindings.empty())
        {
            for (const auto& [channel, input] : state.channelBindings)
                m_FixedFunctionChannels.Bind(channel, input);
            m_Usable = true;
            return Preparation::Usable;
        }
        // Fixed-function passes read the standard channels they need.
        m_FixedFunctionChannels.Bind(static_cast<int>(ShaderChannel::Vertex), 1);
        if (state.lighting)
            m_FixedFunctionChannels.Bind(static_cast<int>(ShaderChannel::Normal), 3);
        if (!state.hasConstantColor && !state.lighting)
            m_FixedFunctionChannels.Bind(static_cast<int>(ShaderChannel::Color), 2);
        if (!state.textureStages.empty())
            m_FixedFunctionChannels.Bind(static_cast<int>(ShaderChannel::TexCoord0), 5);
        if (state.textureStages.size() > 1)
            m_FixedFunctionChannels.Bind(static_cast<int>(ShaderChannel::TexCoord1), 6);
    }
    m_Usable = true;
    return Preparation::Usable;
}

bool ShaderPass::CompileEntry(size_t index) const
{
    if (m_PreparedDevice == nullptr || m_ShaderName == nullptr || m_Errors == nullptr)
        return false;
    m_Variants[index] = CompileProgram(*m_PreparedDevice, m_Entries[index].text, *m_ShaderName, *m_Errors);
    m_EntryStates[index] = m_Variants[index] != nullptr ? EntryState::Compiled : EntryState::Refused;
    return m_Variants[index] != nullptr;
}

CompiledShaderProgram* ShaderPass::GetProgramVariant(ShaderProgramStage stage, uint64_t keywordMask) const
{
    ChosenVariant& last = m_LastChosen[stage == ShaderProgramStage::Fragment ? 1 : 0];
    if (last.valid && last.keywordMask == keywordMask)
        return last.program;
    for (;;)
    {
        size_t best = m_EntryStates.size();
        int bestEnabled = -1, bestOff = 0;
        for (size_t index = 0; index < m_EntryStates.size(); ++index)
        {
            const EntryState state = m_EntryStates[index];
            if ((state != EntryState::Compiled && state != EntryState::NotCompiled) || m_Entries[index].stage != stage)
                continue;
            const int enabled = std::popcount(m_EntryMasks[index] & keywordMask);
            // A keyword no loop sets only ever counts against its entry.
            const int off = std::popcount(m_EntryMasks[index] & ~keywordMask);
            if (enabled > bestEnabled || (enabled == bestEnabled && off < bestOff))
            {
                best = index;
                bestEnabled = enabled;
                bestOff = off;
            }
        }
        if (best == m_EntryStates.size() || m_EntryStates[best] == EntryState::Compiled || CompileEntry(best))
        {
            last = {true, keywordMask, best == m_EntryStates.size() ? nullptr : m_Variants[best].get()};
            return last.program;
        }
    }
}

void ShaderPass::Release(GfxDevice* device)
{
    // Through the device that made them, which then binds them no longer.
    for (std::unique_ptr<CompiledShaderProgram>& variant : m_Variants)
    {
        CompiledShaderProgram* program = variant.release();
        if (device != nullptr)
            device->DestroyCompiledProgram(program);
        else
            delete program;
    }
    m_Variants.clear();
    m_EntryStates.clear();
    std::fill(std::begin(m_LastChosen), std::end(m_LastChosen), ChosenVariant{});
    m_PreparedDevice = nullptr;
    if (m_Combiners != nullptr && device != nullptr)
        device->DeleteTextureCombiners(m_Combiners);
    m_Combiners = nullptr;
    m_BlendState = nullptr;
    m_DepthState = nullptr;
    m_StencilState = nullptr;
    m_RasterState = nullptr;
    m_Usable = false;
}

int32_t SubShader::GetTagValue(int32_t tagID) const
{
    return FindTag(tags, tagID);
}

// ---- shader

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    LiveShaders().push_back(this);
    NoteFormChanged();
}

Shader::~Shader()
{
    ReleaseDeviceObjects();
    std::vector<Shader*>& live = LiveShaders();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ForgetBuiltinShader(this);
    // A shader made later where this one stood is another shader.
    NoteFormChanged();
}

const std::vector<Shader*>& Shader::GetLiveShaders()
{
    return LiveShaders();
}

namespace
{
// Shaders are made on loading threads too.
std::atomic<uint64_t> s_FormGeneration{1};
} // namespace

uint64_t Shader::GetFormGeneration()
{
    return s_FormGeneration.load(std::memory_order_acquire);
}

void Shader::NoteFormChanged()
{
    s_FormGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void Shader::RegisterClassCallbacks()
{
    ClassRegistration<Shader>::RegisterClassCallbacks();
}

void Shader::Awaken(AwakeMode)
{
    // Shaders read from files carry their text; the parsed form is made from it, again when the
    // object is read again with another text.
    if (!m_Script.empty())
    {
        if (std::hash<std::string>()(m_Script) != m_ParsedTextHash || (m_SubShaders.empty() && !m_Runtime.IsUsingErrorShader()))
            ParseText(m_Script);
        return;
    }
    if (!m_SubShaders.empty() || m_Runtime.IsUsingErrorShader())
        return;
    if (const ShaderDefinition* builtin = FindBuiltinShaderDefinition(GetName()))
        SetDefinition(*builtin);
}

void Shader::SetScript(const std::string& text)
{
    ParseText(text);
}

bool Shader::ParseText(const std::string& text)
{
    m_Script = text;
    m_ParsedTextHash = std::hash<std::string>()(m_Script);
    m_Errors.clear();
    ShaderDefinition definition;
    Tinctura::ParseError error;
    if (Tinctura::ParseShaderText(text, definition, error))
    {
        m_Runtime.Reset();
        SetDefinition(definition);
        return true;
    }
    // The name is what the text got to say before it went wrong, else the object's.
    const std::string name = !definition.name.empty() ? definition.name : GetName();
    ReportLogMessage(FormatString("Shader error in '%s': %s at line %d", name.c_str(), error.message.c_str(),
                                  error.line)
                         .c_str(),
                     0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
    AddProgramError(m_Errors, error.message, error.line, false, 0);
    ShaderDefinition empty;
    empty.name = name;
    SetDefinition(empty);
    m_Runtime.SwapToErrorShader();
    return false;
}

Shader* Shader::GetFallback() const
{
    if (m_Definition.fallback.empty())
        return nullptr;
    Shader* fallback = FindShaderByName(m_Definition.fallback);
    return fallback != this ? fallback : nullptr;
}

int32_t Shader::GetMemoryUsage() const
{
    return static_cast<int32_t>(sizeof(*this) + m_Script.size());
}

void Shader::SetDefinition(const ShaderDefinition& definition)
{
    ReleaseDeviceObjects();
    m_Definition = definition;
    if (GetName().empty() && !definition.name.empty())
        SetName(definition.name.c_str());
    BuildParsedForm();
}

void Shader::BuildParsedForm()
{
    m_SubShaders.clear();
    m_IgnoreProjector = false;
    const int32_t queueTag = FindOrAddShaderTag("Queue");
    const int32_t ignoreProjectorTag = FindOrAddShaderTag("IgnoreProjector");
    for (const SubShaderDefinition& definition : m_Definition.subShaders)
    {
        auto subShader = std::make_unique<SubShader>();
        subShader->tags = InternTags(definition.tags);
        subShader->lod = definition.lod;
        const int32_t queue = subShader->GetTagValue(queueTag);
        if (queue != -1)
        {
            const int parsed = ParseShaderQueue(GetShaderTagName(queue));
            if (parsed != -1)
                subShader->queue = parsed;
        }
        const int32_t ignore = subShader->GetTagValue(ignoreProjectorTag);
        if (ignore != -1 && ToUpperASCII(GetShaderTagName(ignore)) == "TRUE")
            m_IgnoreProjector = true;
        for (const ShaderPassDefinition& passDefinition : definition.passes)
        {
            auto pass = std::make_unique<ShaderPass>(passDefinition);
            const int index = static_cast<int>(subShader->passes.size());
            if (pass->GetLightMode() == ShaderLightMode::ForwardAdd)
            {
                subShader->hasForwardAddPass = true;
                // The additive pass samples a light's map when it has a shadow variant.
                for (const ShaderProgramEntry& entry : passDefinition.programs)
                {
                    for (const std::string& keyword : entry.keywords)
                    {
                        if (keyword == "SHADOWS_DEPTH" || keyword == "SHADOWS_CUBE" || keyword == "SHADOWS_SCREEN")
                            subShader->forwardAddSupportsShadows = true;
                    }
                }
            }
            if (pass->GetLightMode() == ShaderLightMode::ShadowCaster && subShader->shadowCasterPass == -1)
                subShader->shadowCasterPass = index;
            const ShaderPassStateDefinition& state = passDefinition.state;
            AddPropertyID(subShader->propertyIDs, state.alphaTestReference.nameID);
            AddPropertyID(subShader->propertyIDs, state.shininess.nameID);
            for (const ColorPropertyReference* color :
                 {&state.ambient, &state.diffuse, &state.specular, &state.emission, &state.constantColor,
                  &state.fogColor})
                AddColorReferenceIDs(subShader->propertyIDs, *color);
            for (const ShaderLabTextureEnvironment& stage : state.textureStages)
            {
                AddPropertyID(subShader->propertyIDs, stage.textureNameID);
                AddPropertyID(subShader->propertyIDs, stage.colorVectorNameID);
            }
            for (const ShaderProgramEntry& entry : passDefinition.programs)
                AddUniformPropertyIDs(subShader->propertyIDs, entry.text);
            subShader->passes.push_back(std::move(pass));
        }
        m_SubShaders.push_back(std::move(subShader));
    }
    // Program passes read what their parameter tables name; until those exist, the declared
    // properties stand for them.
    for (const ShaderPropertyDefinition& property : m_Definition.properties)
        for (auto& subShader : m_SubShaders)
            AddPropertyID(subShader->propertyIDs, FastPropertyName::FromString(property.name.c_str()));

    // The rendering paths: the first subshader with a pass of the path's light modes.
    static const std::vector<ShaderLightMode> kPathModes[kShaderRenderPathCount] = {
        {ShaderLightMode::Vertex},
        {ShaderLightMode::VertexLM, ShaderLightMode::VertexLMRGBM},
        {ShaderLightMode::ForwardBase},
        {ShaderLightMode::PrePassBase, ShaderLightMode::PrePassFinal}};
    for (int path = 0; path < kShaderRenderPathCount; ++path)
    {
        m_PathSubShaders[path] = -1;
        for (int index = 0; index < GetSubShaderCount() && m_PathSubShaders[path] == -1; ++index)
            for (const auto& pass : m_SubShaders[index]->passes)
                if (std::find(kPathModes[path].begin(), kPathModes[path].end(), pass->GetLightMode()) !=
                    kPathModes[path].end())
                {
                    m_PathSubShaders[path] = index;
                    break;
                }
    }
    m_ActiveSubShader = m_SubShaders.empty() ? -1 : 0;
    NoteFormChanged();
}

bool Shader::PrepareForDevice(GfxDevice& device)
{
    if (m_PreparedDeviceSerial == device.GetSerial())
        return m_ActiveSubShader != -1;
    ReleaseDeviceObjects();
    // The subshaders' support and the active one are found anew.
    NoteFormChanged();
    m_PreparedDeviceSerial = device.GetSerial();
    m_ActiveSubShader = -1;
    bool anyFailed = false;
    for (int index = 0; index < GetSubShaderCount(); ++index)
    {
        SubShader& subShader = *m_SubShaders[index];
        subShader.supported = true;
        for (auto& pass : subShader.passes)
        {
            const ShaderPass::Preparation result = pass->Prepare(device, GetShaderName(), m_Errors);
            if (result == ShaderPass::Preparation::Usable)
                continue;
            subShader.supported = false;
            if (result == ShaderPass::Preparation::Failed)
                anyFailed = true;
            break;
        }
        if (subShader.supported && m_ActiveSubShader == -1)
            m_ActiveSubShader = index;
    }
    if (m_ActiveSubShader == -1)
    {
        if (anyFailed)
            ConsolePrintf("Shader had programs with errors, disabling subshader\n");
        // The fallbacks are tried in their order; the first that runs here draws in this one's place.
        Shader* fallback = GetFallback();
        for (int depth = 0; fallback != nullptr && fallback != this && depth < kMaxFallbackDepth; ++depth)
        {
            if (fallback->PrepareForDevice(device) && fallback->m_ActiveSubShader != -1)
            {
                m_DrawingFallback = fallback->GetInstanceID();
                return true;
            }
            fallback = fallback->GetFallback();
        }
        // Nothing here can draw: the end of the frame swaps in the error shader.
        m_Runtime.SetProgramsFailed(true);
        return false;
    }
    return true;
}

void Shader::ReleaseDeviceObjects()
{
    GfxDevice* device = GetCurrentGfxDevice();
    GfxDevice* preparedOn = device != nullptr && device->GetSerial() == m_PreparedDeviceSerial ? device : nullptr;
    for (auto& subShader : m_SubShaders)
        for (auto& pass : subShader->passes)
            pass->Release(preparedOn);
    m_PreparedDeviceSerial = 0;
    m_DrawingFallback = 0;
    m_ActiveSubShader = m_SubShaders.empty() ? -1 : 0;
    NoteFormChanged();
}

SubShader* Shader::GetActiveSubShader()
{
    return m_ActiveSubShader >= 0 && m_ActiveSubShader < GetSubShaderCount() ? m_SubShaders[m_ActiveSubShader].get()
                                                                            : nullptr;
}

int Shader::GetPassCount()
{
    SubShader* subShader = GetActiveSubShader();
    return subShader != nullptr ? subShader->GetPassCount() : 0;
}

int Shader::GetQueue() const
{
    const int index = m_ActiveSubShader >= 0 ? m_ActiveSubShader : 0;
    return index < GetSubShaderCount() ? m_SubShaders[index]->queue : 2000;
}

int32_t Shader::GetTagValue(int32_t tagID, bool currentSubShaderOnly) const
{
    if (m_ActiveSubShader >= 0 && m_ActiveSubShader < GetSubShaderCount())
    {
        const int32_t value = m_SubShaders[m_ActiveSubShader]->GetTagValue(tagID);
        if (value != -1 || currentSubShaderOnly)
            return value;
    }
    else if (currentSubShaderOnly)
        return -1;
    for (const auto& subShader : m_SubShaders)
    {
        const int32_t value = subShader->GetTagValue(tagID);
        if (value != -1)
            return value;
    }
    const Shader* fallback = GetFallback();
    for (int depth = 0; fallback != nullptr && fallback != this && depth < kMaxFallbackDepth; ++depth)
    {
        for (const auto& subShader : fallback->m_SubShaders)
            if (const int32_t value = subShader->GetTagValue(tagID); value != -1)
                return value;
        fallback = fallback->GetFallback();
    }
    return -1;
}

int Shader::FindSubShaderWithTag(int32_t tagID, int32_t valueID) const
{
    for (int index = 0; index < GetSubShaderCount(); ++index)
        if (m_SubShaders[index]->GetTagValue(tagID) == valueID && valueID != -1)
            return index;
    return -1;
}

ShaderPass* Shader::GetShadowCasterPass(int subShaderIndex)
{
    if (subShaderIndex < 0 || subShaderIndex >= GetSubShaderCount())
        return nullptr;
    SubShader& subShader = *m_SubShaders[subShaderIndex];
    if (subShader.shadowCasterPass != -1)
        return subShader.passes[subShader.shadowCasterPass].get();
    // The caster shared along the fallbacks: the first one a fallback's active subshader has.
    Shader* fallback = GetFallback();
    for (int depth = 0; fallback != nullptr && fallback != this && depth < kMaxFallbackDepth; ++depth)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            fallback->PrepareForDevice(*device);
        const int index = fallback->m_ActiveSubShader >= 0 ? fallback->m_ActiveSubShader : 0;
        if (index < fallback->GetSubShaderCount() && fallback->m_SubShaders[index]->shadowCasterPass != -1)
            return fallback->m_SubShaders[index]->passes[fallback->m_SubShaders[index]->shadowCasterPass].get();
        fallback = fallback->GetFallback();
    }
    return nullptr;
}

Shader* Shader::GetDependency(const std::string& key) const
{
    for (const auto& [name, shaderName] : m_Definition.dependencies)
        if (name == key)
            return FindShaderByName(shaderName);
    return nullptr;
}

Shader& Shader::GetShaderForDrawing()
{
    if (m_Runtime.IsUsingErrorShader())
        if (Shader* error = GetBuiltinErrorShader(); error != nullptr && error != this)
            return *error;
    if (m_DrawingFallback != 0)
    {
        Object* fallback = FindObjectByInstanceID(m_DrawingFallback);
        if (fallback != nullptr && fallback != this && fallback->GetClassID() == kClassID)
            return static_cast<Shader*>(fallback)->GetShaderForDrawing();
    }
    return *this;
}
