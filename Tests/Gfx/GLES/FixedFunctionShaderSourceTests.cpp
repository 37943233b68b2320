#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/FixedFunctionShaderSourceGLES.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace FixedFunctionTest
{
namespace
{
const std::string kTextFolder = KESTO_FIXED_FUNCTION_TEXTS;

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct GeneratedPair
{
    std::string vertex, fragment;
};

GeneratedPair GenerateTexts(const KeyCase& c)
{
    DeviceStateGLES state;
    const FixedFunctionStateGLES key = MakeKey(state, c);
    return {BuildVertexShaderSource(key, c.version, c.uniformBuffers), BuildFragmentShaderSource(key, c.version)};
}

std::string CombinerStatement(uint32_t combiner, CombinerMode mode, int stage = 0)
{
    std::string text;
    AddCombinerStatement(text, stage, combiner, mode);
    return text;
}
} // namespace

// Set KESTO_WRITE_FIXED_FUNCTION_TEXTS=1 to write the files anew after a deliberate change;
// the new texts then need reading line by line before they are committed.
TEST(FixedFunctionShaderSource, GeneratedTextsEqualTheStoredOnes)
{
    const bool write = std::getenv("KESTO_WRITE_FIXED_FUNCTION_TEXTS") != nullptr;
    ConsoleCapture quiet;
    for (const KeyCase& c : GoldenKeyCases())
    {
        const GeneratedPair pair = GenerateTexts(c);
        const std::string base = kTextFolder + "/" + c.name;
        if (write)
        {
            std::ofstream(base + ".vert", std::ios::binary) << pair.vertex;
            std::ofstream(base + ".frag", std::ios::binary) << pair.fragment;
            continue;
        }
        EXPECT_EQ(pair.vertex, ReadTextFile(base + ".vert")) << c.name;
        EXPECT_EQ(pair.fragment, ReadTextFile(base + ".frag")) << c.name;
    }
    EXPECT_TRUE(quiet.Prints().empty()) << quiet.Text();
}

TEST(FixedFunctionShaderSource, CombinerOperationsInEachMode)
{
    // A = texture colour, B = previous alpha, T = constant alpha (three-argument forms).
    const auto plain = [](uint32_t op) { return Combiner(op, kTexture, kColor, kPrevious, kAlpha); };
    const auto three = [](uint32_t form) {
        return ThreeArgumentCombiner(form, kConstant, 0, kTexture, kColor, kPrevious, kAlpha);
    };
    struct Case
    {
        uint32_t combiner;
        CombinerMode mode;
        const char* expected;
    };
    const Case cases[] = {
        {plain(0), CombinerMode::Whole, "        color = (texture).rgba;\n"},
        {plain(0), CombinerMode::Color, "        color.rgb = (texture).rgb;\n"},
        {plain(0), CombinerMode::Alpha, "        color.a = (texture).a;\n"},
        {plain(1), CombinerMode::Whole, "        color = (texture).rgba * (prev).aaaa;\n"},
        {plain(1), CombinerMode::Color, "        color.rgb = (texture).rgb * (prev).aaa;\n"},
        {plain(1), CombinerMode::Alpha, "        color.a = (texture).a * (prev).a;\n"},
        {plain(2), CombinerMode::Whole, "        color = ((texture).rgba + (prev).aaaa);\n"},
        {plain(2), CombinerMode::Color, "        color.rgb = ((texture).rgb + (prev).aaa);\n"},
        {plain(2), CombinerMode::Alpha, "        color.a = ((texture).a + (prev).a);\n"},
        {plain(3), CombinerMode::Whole, "        color = ((texture).rgba + (prev).aaaa - vec4(0.5));\n"},
        {plain(3), CombinerMode::Color, "        color.rgb = ((texture).rgb + (prev).aaa - vec3(0.5));\n"},
        {plain(3), CombinerMode::Alpha, "        color.a = ((texture).a + (prev).a - float(0.5));\n"},
        {plain(4), CombinerMode::Whole, "        color = ((texture).rgba - (prev).aaaa);\n"},
        {plain(4), CombinerMode::Color, "        color.rgb = ((texture).rgb - (prev).aaa);\n"},
        {plain(4), CombinerMode::Alpha, "        color.a = ((texture).a - (prev).a);\n"},
        {plain(6), CombinerMode::Whole,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).aaa - vec3(0.5))), (texture).a);\n"},
        {plain(6), CombinerMode::Color,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).aaa - vec3(0.5))), (texture).a);\n"},
        {plain(6), CombinerMode::Alpha, ""},
        {plain(7), CombinerMode::Whole, "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).aaa - vec3(0.5)));\n"},
        {plain(7), CombinerMode::Color, "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).aaa - vec3(0.5)));\n"},
        {plain(7), CombinerMode::Alpha, ""},
        {three(0), CombinerMode::Whole, "        color = mix((prev).aaaa, (texture).rgba, (_glesTextureEnvColor0).a);\n"},
        {three(0), CombinerMode::Color, "        color.rgb = mix((prev).aaa, (texture).rgb, (_glesTextureEnvColor0).a);\n"},
        {three(0), CombinerMode::Alpha, "        color.a = mix((prev).a, (texture).a, (_glesTextureEnvColor0).a);\n"},
        {three(1), CombinerMode::Whole,
         "        color = ((texture).rgba * (_glesTextureEnvColor0).aaaa + (prev).aaaa);\n"},
        {three(1), CombinerMode::Color, "        color.rgb = ((texture).rgb * (_glesTextureEnvColor0).aaa + (prev).aaa);\n"},
        {three(1), CombinerMode::Alpha, "        color.a = ((texture).a * (_glesTextureEnvColor0).a + (prev).a);\n"},
        {three(3), CombinerMode::Whole,
         "        color = ((texture).rgba * (_glesTextureEnvColor0).aaaa - (prev).aaaa);\n"},
        {three(3), CombinerMode::Color, "        color.rgb = ((texture).rgb * (_glesTextureEnvColor0).aaa - (prev).aaa);\n"},
        {three(3), CombinerMode::Alpha, "        color.a = ((texture).a * (_glesTextureEnvColor0).a - (prev).a);\n"},
        // Operands: one minus colour and one minus alpha; the primary colour; a scale.
        {Combiner(1, kPrimary, kOneMinusColor, kTexture, kOneMinusAlpha, 2), CombinerMode::Whole,
         "        color = (vec4(1.0) - v_color).rgba * (vec4(1.0) - texture).aaaa * float(2.0);\n"},
        {Combiner(2, kTexture, kColor, kConstant, kColor), CombinerMode::Whole,
         "        color = ((texture).rgba + (_glesTextureEnvColor0).rgba);\n"},
        {Combiner(0, kTexture, kColor, kPrevious, kColor, 4), CombinerMode::Color, "        color.rgb = (texture).rgb * float(4.0);\n"},
        // An operand beyond the four known ones gets neither the complement nor a swizzle.
        {Combiner(0, kTexture, 9, kPrevious, kColor), CombinerMode::Whole, "        color = (texture);\n"},
    };
    ConsoleCapture quiet;
    for (const Case& c : cases)
        EXPECT_EQ(CombinerStatement(c.combiner, c.mode), c.expected)
            << std::hex << c.combiner << " in mode " << static_cast<int>(c.mode);
    EXPECT_TRUE(quiet.Prints().empty()) << quiet.Text();
    EXPECT_EQ(CombinerStatement(Combiner(2, kTexture, kColor, kConstant, kColor), CombinerMode::Whole, 5),
              "        color = ((texture).rgba + (_glesTextureEnvColor5).rgba);\n");
}

TEST(FixedFunctionShaderSource, UnsupportedCombinersAreReportedAndReplaced)
{
    struct Case
    {
        uint32_t combiner;
        CombinerMode mode;
        const char* expected;
        const char* message;
    };
    const Case cases[] = {
        {ThreeArgumentCombiner(2, kConstant, 1, kTexture, kColor, kPrevious, kColor), CombinerMode::Whole,
         "        color = mix((prev).rgba, (texture).rgba, (vec4(1.0) - _glesTextureEnvColor0).a);\n",
         "Combiner function not supported by OpenGLES, defaulting to LERP!"},
        {Combiner(10, kTexture, kColor, kPrevious, kColor), CombinerMode::Color, "        color.rgb = vec3(1.0);\n",
         "Error: Unsupported combiner operation 10\n"},
        {Combiner(5, kTexture, kColor, kPrevious, kColor), CombinerMode::Whole, "        color = vec4(1.0);\n",
         "Error: Unsupported combiner operation 5\n"},
        {Combiner(8, kTexture, kColor, kPrevious, kColor), CombinerMode::Alpha, "        color.a = float(1.0);\n",
         "Error: Unsupported combiner operation 8\n"},
        {Combiner(9, kTexture, kColor, kPrevious, kColor, 2), CombinerMode::Whole,
         "        color = vec4(1.0) * float(2.0);\n", "Error: Unsupported combiner operation 9\n"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture capture;
        EXPECT_EQ(CombinerStatement(c.combiner, c.mode), c.expected) << std::hex << c.combiner;
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
    }

    ConsoleCapture capture;
    std::string text;
    AppendCombinerSource(text, 0, CombinerMode::Color, kOneMinusColor, 7);
    EXPECT_EQ(text, "(vec4(1.0) - vec4(1.0)).rgb");
    EXPECT_TRUE(capture.Contains("Error: Unsupported combiner source 7\n"));
}

TEST(FixedFunctionShaderSource, DistinctColourAndAlphaCombinersGiveTwoStatements)
{
    DeviceStateGLES state;
    KeyCase c{"split", [](DeviceStateGLES& s) {
                  SetStage(s, 0);
                  s.textureUnits[0].alphaCombiner = Combiner(0, kPrimary, kAlpha, kPrevious, kColor);
                  SetStage(s, 1, 0, 2, Combiner(6, kTexture, kColor, kPrevious, kColor));
                  s.textureUnits[1].alphaCombiner = Combiner(6, kTexture, kColor, kPrevious, kAlpha);
              }};
    const std::string fragment = BuildFragmentShaderSource(MakeKey(state, c), 200);
    EXPECT_NE(fragment.find("        lowp vec4 prev = v_color;\n"
                            "        color.rgb = (texture).rgb * (prev).rgb;\n"
                            "        color.a = (v_color).a;\n    }\n"),
              std::string::npos)
        << fragment;
    // The dot3 in the alpha slot writes nothing; in the colour slot it writes the whole colour.
    EXPECT_NE(fragment.find("        lowp vec4 prev = color;\n"
                            "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - "
                            "vec3(0.5))), (texture).a);\n    }\n"),
              std::string::npos)
        << fragment;
}

TEST(FixedFunctionKey, FieldsFollowTheStateBlock)
{
    DeviceStateGLES state;
    ConsoleCapture capture;
    FixedFunctionStateGLES key = MakeKey(state, {"lit", [](DeviceStateGLES& s) {
                                                     SetLights(s, {2, 0, 1}, true, 1);
                                                     SetStage(s, 0, 0, 4);
                                                     SetStage(s, 1, 3);
                                                     s.textureUnits[1].identityMatrix = 0;
                                                     s.textureUnits[1].projectiveMatrix = 1;
                                                     s.alphaTestFunction = 5;
                                                 }, -1});
    EXPECT_EQ(key.lightCount, 3);
    EXPECT_EQ(key.lightTypes, 0xFFFFF102u);
    EXPECT_EQ(key.flags, FixedFunctionStateGLES::kLighting | FixedFunctionStateGLES::kSpecular |
                             FixedFunctionStateGLES::kColorMaterialEmission);
    EXPECT_EQ(key.stageCount, 2);
    EXPECT_EQ(key.cubeStages, 1);
    EXPECT_EQ(key.stageMatrixBits, 0b1100u);
    EXPECT_EQ(key.texGenModes[1], 3);
    EXPECT_EQ(key.texGenModes[2], 0);
    EXPECT_EQ(key.colorCombiners[2], 0xFFFFFFFFu);
    EXPECT_EQ(key.alphaCombiners[7], 0xFFFFFFFFu);
    EXPECT_EQ(key.fogMode, 0);
    EXPECT_EQ(key.alphaTestFunction, 5);
    EXPECT_TRUE(capture.Prints().empty());

    struct Case
    {
        const char* name;
        std::function<void(DeviceStateGLES&)> setUp;
        uint16_t flags;
        uint32_t lightTypes;
        uint8_t alphaTest;
    };
    const Case cases[] = {
        {"no lights are all directional", [](DeviceStateGLES& s) { SetLights(s, {}); },
         FixedFunctionStateGLES::kLighting | FixedFunctionStateGLES::kAllLightsDirectional, 0xFFFFFFFFu, 0},
        {"lighting off ignores lights",
         [](DeviceStateGLES& s) {
             SetLights(s, {1}, true, 2);
             s.lightingEnabled = 0;
         },
         0, 0xFFFFFFFFu, 0},
        {"ambient and diffuse colour material", [](DeviceStateGLES& s) { SetLights(s, {1, 1}, false, 2); },
         FixedFunctionStateGLES::kLighting | FixedFunctionStateGLES::kAllLightsDirectional |
             FixedFunctionStateGLES::kColorMaterialAmbientDiffuse,
         0xFFFFFF11u, 0},
        {"points without vertex colours",
         [](DeviceStateGLES& s) {
             s.primitiveTopology = 5;
             s.vertexColorsPresent = 0;
         },
         FixedFunctionStateGLES::kDrawPoints | FixedFunctionStateGLES::kNoVertexColors, 0xFFFFFFFFu, 0},
        {"always is no test", [](DeviceStateGLES& s) { s.alphaTestFunction = 8; }, 0, 0xFFFFFFFFu, 0},
        {"unknown is no test", [](DeviceStateGLES& s) { s.alphaTestFunction = 255; }, 0, 0xFFFFFFFFu, 0},
        {"never is a test", [](DeviceStateGLES& s) { s.alphaTestFunction = 1; }, 0, 0xFFFFFFFFu, 1},
    };
    for (const Case& c : cases)
    {
        key = MakeKey(state, {c.name, c.setUp});
        EXPECT_EQ(key.flags, c.flags) << c.name;
        EXPECT_EQ(key.lightTypes, c.lightTypes) << c.name;
        EXPECT_EQ(key.alphaTestFunction, c.alphaTest) << c.name;
    }

    // The device's own alpha test leaves none to the program.
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.gles.hasAlphaTestQCOM;
    caps.gles.hasAlphaTestQCOM = true;
    key = MakeKey(state, {"device alpha test", [](DeviceStateGLES& s) { s.alphaTestFunction = 5; }});
    caps.gles.hasAlphaTestQCOM = saved;
    EXPECT_EQ(key.alphaTestFunction, 0);
}

TEST(FixedFunctionKey, UnsupportedColourMaterialIsReportedAndIgnored)
{
    DeviceStateGLES state;
    ConsoleCapture capture;
    const FixedFunctionStateGLES key = MakeKey(state, {"bad", [](DeviceStateGLES& s) { SetLights(s, {1}, false, 7); }});
    EXPECT_TRUE(capture.Contains("Unsupported color material mode"));
    EXPECT_EQ(key.flags, FixedFunctionStateGLES::kLighting | FixedFunctionStateGLES::kAllLightsDirectional);
}

TEST(FixedFunctionKey, CacheOrdersCompareOnlyWhatTheirTextsUse)
{
    DeviceStateGLES state;
    const KeyCase base{"base", [](DeviceStateGLES& s) { SetStage(s, 0); }};
    const FixedFunctionStateGLES plain = MakeKey(state, base);
    KeyCase alpha = base;
    alpha.setUp = [](DeviceStateGLES& s) {
        SetStage(s, 0);
        s.alphaTestFunction = 2;
    };
    const FixedFunctionStateGLES alphaTested = MakeKey(state, alpha);
    KeyCase fog = base;
    fog.fogMode = 2;
    const FixedFunctionStateGLES fogged = MakeKey(state, fog);
    KeyCase lit = base;
    lit.setUp = [](DeviceStateGLES& s) {
        SetStage(s, 0);
        SetLights(s, {1});
    };
    const FixedFunctionStateGLES lighted = MakeKey(state, lit);

    const auto equal = [](auto less, const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) {
        return !less(a, b) && !less(b, a);
    };
    const FixedFunctionProgramKeyLess program;
    const FixedFunctionVertexKeyLess vertex;
    const FixedFunctionFragmentKeyLess fragment;
    EXPECT_TRUE(equal(program, plain, MakeKey(state, base)));
    EXPECT_FALSE(equal(program, plain, alphaTested));
    EXPECT_TRUE(equal(vertex, plain, alphaTested));
    EXPECT_FALSE(equal(fragment, plain, alphaTested));
    EXPECT_FALSE(equal(vertex, plain, fogged));
    EXPECT_FALSE(equal(fragment, plain, fogged));
    EXPECT_FALSE(equal(vertex, plain, lighted));
    EXPECT_TRUE(equal(fragment, plain, lighted));
    // Texgen modes compare as signed numbers: -1 (unset) orders before 0.
    FixedFunctionStateGLES unset = plain;
    unset.texGenModes[0] = -1;
    EXPECT_TRUE(program(unset, plain));
    EXPECT_TRUE(vertex(unset, plain));
}

namespace
{
// Compiles and links text pairs on the driver, in a context of its own (3.0 when it can be had,
// so that version 300 texts compile too).
class DriverLinker
{
public:
    bool Open()
    {
        if (HostGLDisplayMissing())
            return false;
        m_Previous = HostGLCurrentContext();
        m_Context = HostGLCreateContext(3, nullptr);
        m_Modern = m_Context != nullptr;
        if (m_Context == nullptr)
            m_Context = HostGLCreateContext(2, nullptr);
        if (m_Context == nullptr || !HostGLMakeCurrent(m_Context))
            return false;
        const auto proc = [](const char* name) { return HostGLGetProcAddress(name); };
        createShader = reinterpret_cast<GLuint (*)(GLenum)>(proc("glCreateShader"));
        shaderSource =
            reinterpret_cast<void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>(proc("glShaderSource"));
        compileShader = reinterpret_cast<void (*)(GLuint)>(proc("glCompileShader"));
        getShaderiv = reinterpret_cast<void (*)(GLuint, GLenum, GLint*)>(proc("glGetShaderiv"));
        getShaderInfoLog = reinterpret_cast<void (*)(GLuint, GLsizei, GLsizei*, GLchar*)>(proc("glGetShaderInfoLog"));
        createProgram = reinterpret_cast<GLuint (*)()>(proc("glCreateProgram"));
        attachShader = reinterpret_cast<void (*)(GLuint, GLuint)>(proc("glAttachShader"));
        linkProgram = reinterpret_cast<void (*)(GLuint)>(proc("glLinkProgram"));
        getProgramiv = reinterpret_cast<void (*)(GLuint, GLenum, GLint*)>(proc("glGetProgramiv"));
        getProgramInfoLog =
            reinterpret_cast<void (*)(GLuint, GLsizei, GLsizei*, GLchar*)>(proc("glGetProgramInfoLog"));
        deleteShader = reinterpret_cast<void (*)(GLuint)>(proc("glDeleteShader"));
        deleteProgram = reinterpret_cast<void (*)(GLuint)>(proc("glDeleteProgram"));
        return createShader && shaderSource && compileShader && getShaderiv && getShaderInfoLog && createProgram &&
               attachShader && linkProgram && getProgramiv && getProgramInfoLog && deleteShader && deleteProgram;
    }

    ~DriverLinker()
    {
        if (m_Context == nullptr)
            return;
        HostGLMakeCurrent(m_Previous);
        HostGLDestroyContext(m_Context);
    }

    bool Modern() const { return m_Modern; }

    // Empty when the pair links; otherwise the driver's log.
    std::string Link(const std::string& vertexText, const std::string& fragmentText)
    {
        std::string log;
        const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, log);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, log);
        if (vertex != 0 && fragment != 0)
        {
            const GLuint program = createProgram();
            attachShader(program, vertex);
            attachShader(program, fragment);
            linkProgram(program);
            GLint ok = 0;
            getProgramiv(program, GL_LINK_STATUS, &ok);
            if (!ok)
            {
                char buffer[4096] = {};
                getProgramInfoLog(program, sizeof(buffer), nullptr, buffer);
                log = std::string("link: ") + buffer;
            }
            deleteProgram(program);
        }
        for (GLuint shader : {vertex, fragment})
            if (shader != 0)
                deleteShader(shader);
        return log;
    }

private:
    GLuint Compile(GLenum kind, const std::string& text, std::string& log)
    {
        const GLuint shader = createShader(kind);
        const GLchar* source = text.c_str();
        shaderSource(shader, 1, &source, nullptr);
        compileShader(shader);
        GLint ok = 0;
        getShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok)
            return shader;
        char buffer[4096] = {};
        getShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
        log += (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(buffer);
        deleteShader(shader);
        return 0;
    }

    HostGLContext* m_Previous = nullptr;
    HostGLContext* m_Context = nullptr;
    bool m_Modern = false;
    GLuint (*createShader)(GLenum) = nullptr;
    void (*shaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*) = nullptr;
    void (*compileShader)(GLuint) = nullptr;
    void (*getShaderiv)(GLuint, GLenum, GLint*) = nullptr;
    void (*getShaderInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
    GLuint (*createProgram)() = nullptr;
    void (*attachShader)(GLuint, GLuint) = nullptr;
    void (*linkProgram)(GLuint) = nullptr;
    void (*getProgramiv)(GLuint, GLenum, GLint*) = nullptr;
    void (*getProgramInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
    void (*deleteShader)(GLuint) = nullptr;
    void (*deleteProgram)(GLuint) = nullptr;
};
} // namespace

// Every stored pair compiles and links on the driver.
TEST(FixedFunctionShaderSource, EveryPairLinksOnTheDriver)
{
    DriverLinker linker;
    if (!linker.Open())
        GTEST_SKIP() << "No OpenGL ES context can be had: " << HostGLLastError();
    int linked = 0;
    for (const KeyCase& c : GoldenKeyCases())
    {
        if (c.version >= 300 && !linker.Modern())
            continue;
        const std::string log = linker.Link(ReadTextFile(kTextFolder + "/" + c.name + ".vert"),
                                            ReadTextFile(kTextFolder + "/" + c.name + ".frag"));
        EXPECT_EQ(log, "") << c.name;
        linked += log.empty() ? 1 : 0;
    }
    EXPECT_GT(linked, 0);
}

// Random states of every field the key reads: whatever the mix, the texts link.
TEST(FixedFunctionShaderSource, TextsOfRandomStatesLink)
{
    DriverLinker linker;
    if (!linker.Open())
        GTEST_SKIP() << "No OpenGL ES context can be had: " << HostGLLastError();
    std::mt19937 random(40);
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<uint32_t>(below)); };
    // Operations 0 to 4, 6 and 7 in the plain form, every three-argument form but the unsupported one.
    const auto combiner = [&]() {
        const uint32_t a = static_cast<uint32_t>(pick(4)), b = static_cast<uint32_t>(pick(4));
        const uint32_t operandA = static_cast<uint32_t>(pick(4)), operandB = static_cast<uint32_t>(pick(4));
        const uint32_t scale = static_cast<uint32_t>(1 << pick(3));
        if (pick(3) == 0)
        {
            const uint32_t forms[3] = {0, 1, 3};
            return ThreeArgumentCombiner(forms[pick(3)], static_cast<uint32_t>(pick(4)),
                                         static_cast<uint32_t>(pick(2)), a, operandA, b, operandB, scale);
        }
        const uint32_t operations[7] = {0, 1, 2, 3, 4, 6, 7};
        return Combiner(operations[pick(7)], a, operandA, b, operandB, scale);
    };
    ConsoleCapture quiet;
    for (int round = 0; round < 60; ++round)
    {
        DeviceStateGLES state;
        KeyCase c{"random", [&](DeviceStateGLES& s) {
                      if (pick(2))
                      {
                          const int lights = pick(5);
                          s.lightingEnabled = 1;
                          s.specularEnabled = static_cast<uint8_t>(pick(2));
                          s.colorMaterialMode = static_cast<uint8_t>(pick(3));
                          s.lightCount = lights;
                          for (int light = 0; light < lights; ++light)
                              s.lightTypes[light] = pick(3);
                      }
                      const int stages = pick(9);
                      for (int stage = 0; stage < stages; ++stage)
                      {
                          SetStage(s, stage, pick(6), pick(3) == 0 ? 4 : 2, combiner());
                          TextureUnitStateGLES& unit = s.textureUnits[stage];
                          if (pick(2))
                              unit.alphaCombiner = combiner();
                          unit.identityMatrix = static_cast<uint8_t>(pick(2));
                          unit.projectiveMatrix = unit.identityMatrix || unit.textureDimension == 4 ? 0 : pick(2);
                      }
                      s.alphaTestFunction = static_cast<uint8_t>(pick(9));
                      s.vertexColorsPresent = static_cast<uint8_t>(pick(2));
                      s.primitiveTopology = pick(3) == 0 ? 5 : 0;
                  },
                  0};
        c.fogMode = pick(4);
        const bool modern = linker.Modern() && pick(2) == 0;
        c.version = modern ? 300 : 200;
        c.uniformBuffers = modern && pick(2) == 0;
        const FixedFunctionStateGLES key = MakeKey(state, c);
        const std::string vertex = BuildVertexShaderSource(key, c.version, c.uniformBuffers);
        const std::string fragment = BuildFragmentShaderSource(key, c.version);
        const std::string log = linker.Link(vertex, fragment);
        ASSERT_EQ(log, "") << "round " << round << "\n" << vertex << "\n" << fragment;
    }
}
} // namespace FixedFunctionTest
