#include "Runtime/Gfx/GLES/GlslFogPatch.h"
#include "Runtime/Gfx/GLES/GlslStageSection.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(GlslStageSection, SectionsEndAtTheirOwnEndif)
{
    struct Case
    {
        const char* name;
        std::string source;
        std::string section;
        std::string remainder;
    };
    const Case cases[] = {
        {"inner conditionals stay inside",
         "A\n#ifdef VERTEX\nv1\n#if X\nv2\n#endif\nv3\n#endif\nB\n",
         "\nv1\n#if X\nv2\n#endif\nv3\n", "A\nB\n"},
        {"#ifndef and #ifdef open blocks too",
         "#ifdef VERTEX\n#ifndef Y\n#ifdef Z\nz\n#endif\n#endif\n#endif\nrest",
         "\n#ifndef Y\n#ifdef Z\nz\n#endif\n#endif\n", "rest"},
        {"the one character after the #endif goes with it", "#ifdef VERTEX v #endif;x", " v ", "x"},
        {"a section ending the text", "before#ifdef VERTEX\nv\n#endif", "\nv\n", "before"},
        {"no marker: empty, remainder untouched", "#ifdef FRAGMENT\nf\n#endif\n", "", "unchanged"},
        {"missing #endif: empty, remainder untouched", "#ifdef VERTEX\n#if 1\nv\n#endif\n", "", "unchanged"},
    };
    for (const Case& c : cases)
    {
        std::string remainder = "unchanged";
        EXPECT_EQ(ExtractStageSection("VERTEX", c.source, &remainder), c.section) << c.name;
        EXPECT_EQ(remainder, c.remainder) << c.name;
    }
    EXPECT_EQ(ExtractStageSection("VERTEX", "#ifdef VERTEX\nv\n#endif\n", nullptr), "\nv\n");
}

TEST(GlslStageSection, PrecisionFollowsThePreprocessorHead)
{
    EXPECT_EQ(InsertDefaultFloatPrecision("#extension GL_OES_standard_derivatives : enable\r\n  # define A 1\nvoid main(){}", false),
              "#extension GL_OES_standard_derivatives : enable\r\n  # define A 1\nprecision mediump float;\nvoid main(){}");
    EXPECT_EQ(InsertDefaultFloatPrecision("void main(){}", true), "precision highp float;\nvoid main(){}");
    EXPECT_EQ(InsertDefaultFloatPrecision("#version 100", false), "#version 100precision mediump float;\n");
    EXPECT_EQ(SkipPreprocessorHead(" \t\n#a\n#b"), 8u);
    EXPECT_EQ(SkipPreprocessorHead(" \t\n#a\n#b\nx"), 9u);
}

TEST(GlslFogPatch, VersionIsReadFromTheFirstDirectiveOnly)
{
    const std::pair<const char*, int> cases[] = {
        {"#version 300 es\n", 300}, {"  \n#  version\t150\n", 150}, {"version 120", 120}, {"#define A\n#version 300", 0},
        {"#versions 300", 0},       {"#version", 0},                {"", 0},                {"#version 99999999999999999999", 2147483647},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(ReadGlslVersion(text), version) << text;
}

TEST(GlslFogPatch, StatementsAndReplacements)
{
    std::string text = "a = 1;\r\n\nb";
    size_t position = 0;
    EXPECT_TRUE(SkipStatement(text, position));
    EXPECT_EQ(position, 9u);
    position = 0;
    EXPECT_FALSE(SkipStatement("a = 1;\n", position)) << "nothing after the statement";
    position = 0;
    EXPECT_FALSE(SkipStatement("a = 1", position));

    std::string replaced = "xx xx xx";
    ReplaceAllFrom(replaced, "xx", "xxx", 1);
    EXPECT_EQ(replaced, "xx xxx xxx");
    ReplaceAllFrom(replaced, "", "y", 0);
    EXPECT_EQ(replaced, "xx xxx xxx");
}

TEST(GlslFogPatch, PremultipliedFormWhileTwoMoreVaryingsFit)
{
    std::string six;
    for (int i = 0; i < 6; ++i)
        six += "varying lowp vec4 v" + std::to_string(i) + ";\n";
    EXPECT_TRUE(HasRoomForFogVaryings(six, 8));
    EXPECT_FALSE(HasRoomForFogVaryings(six + "varying lowp vec4 v6;\n", 8));
    EXPECT_TRUE(HasRoomForFogVaryings("", 2));
}

// The texts a patched program must read, written out from the fog design, against which the
// patcher's output is compared.
struct FogGolden
{
    static std::string VertexDeclarations(bool premultiplied, bool inOut)
    {
        const std::string v = inOut ? "out" : "varying";
        return premultiplied ? "uniform highp vec4 _kesto_FogParams;\nuniform lowp vec4 _kesto_FogColor;\n" + v +
                                   " lowp vec4 _kesto_FogColorPreMul;\n" + v + " lowp vec4 _kesto_FogVar;\n"
                             : "uniform highp vec4 _kesto_FogParams;\n" + v + " lowp float _kesto_FogVar;\n";
    }
    static std::string FragmentDeclarations(bool premultiplied, bool inOut)
    {
        const std::string v = inOut ? "in" : "varying";
        return premultiplied ? v + " lowp vec4 _kesto_FogColorPreMul;\n" + v + " lowp vec4 _kesto_FogVar;\n"
                             : "uniform lowp vec4 _kesto_FogColor;\n" + v + " lowp float _kesto_FogVar;\n";
    }
    static std::string Computation(int mode, bool premultiplied)
    {
        const std::string premul = "  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n";
        switch (mode)
        {
        case 1:
            return premultiplied ? "  _kesto_FogVar = vec4(clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n" + premul
                                 : "  _kesto_FogVar = clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, 0.0, 1.0);\n";
        case 2:
            return premultiplied ? "  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n" + premul
                                 : "  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n  _kesto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
        default:
            return premultiplied ? "  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n" + premul
                                 : "  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _kesto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
        }
    }
    static std::string Blend(bool premultiplied)
    {
        return premultiplied ? "\n  gl_FragColor = _patchFragColor * _kesto_FogVar + _kesto_FogColorPreMul;\n"
                             : "\n  _patchFragColor.rgb = mix (_kesto_FogColor.rgb, _patchFragColor.rgb, _kesto_FogVar); gl_FragColor = _patchFragColor;\n";
    }
};

TEST(GlslFogPatch, PatchedTextsEqualTheGoldenTexts)
{
    for (const char* version : {"#version 100\n", "#version 150\n"})
    {
        const bool inOut = std::string(version) == "#version 150\n";
        const std::string vertexBody = "uniform vec4 _Offset;\nvoid main() {\n  gl_Position = _Offset;\n  gl_PointSize = 1.0;\n}\n";
        const std::string fragmentBody = "void main() {\n  gl_FragColor = vec4(1.0);\n  gl_FragColor.a = 0.5;\n}\n";
        for (int mode = 1; mode <= 3; ++mode)
        {
            for (bool premultiplied : {false, true})
            {
                std::string vertex = version + vertexBody;
                std::string fragment = version + fragmentBody;
                ASSERT_TRUE(PatchShaderFog(vertex, fragment, mode, premultiplied));
                const std::string expectedVertex = version + FogGolden::VertexDeclarations(premultiplied, inOut) +
                                                   "uniform vec4 _Offset;\nvoid main() {\n  gl_Position = _Offset;\n" +
                                                   FogGolden::Computation(mode, premultiplied) +
                                                   "  gl_PointSize = 1.0;\n}\n";
                const std::string expectedFragment =
                    version + FogGolden::FragmentDeclarations(premultiplied, inOut) +
                    "void main() {\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = vec4(1.0);\n  _patchFragColor.a = 0.5;" +
                    FogGolden::Blend(premultiplied) + "\n}\n";
                EXPECT_EQ(vertex, expectedVertex) << version << " mode " << mode << " premultiplied " << premultiplied;
                EXPECT_EQ(fragment, expectedFragment) << version << " mode " << mode << " premultiplied " << premultiplied;
            }
        }
    }
}

TEST(GlslFogPatch, OutputChoiceAndVersionSource)
{
    // The single form takes the version of the fragment text, the premultiplied form that of
    // the vertex text.
    std::string vertex = "void main() { gl_Position = vec4(0.0); }\n";
    std::string fragment = "#version 300 es\nvoid main() { gl_FragData[0] = vec4(1.0); gl_FragColor = vec4(0.0); }";
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, 1, false));
    EXPECT_NE(vertex.find("out lowp float _kesto_FogVar;"), std::string::npos);
    EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0); gl_FragColor = vec4(0.0);"), std::string::npos)
        << "gl_FragData[0] is preferred: " << fragment;
    EXPECT_NE(fragment.find("gl_FragData[0] = _patchFragColor;"), std::string::npos);

    vertex = "void main() { gl_Position = vec4(0.0); }\n";
    fragment = "#version 300 es\nvoid main() { gl_FragColor = vec4(1.0);}";
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, 2, true));
    EXPECT_NE(vertex.find("varying lowp vec4 _kesto_FogVar;"), std::string::npos);
    EXPECT_NE(fragment.find("varying lowp vec4 _kesto_FogVar;"), std::string::npos);
    // Written without a line break before main's closing brace, the statement stays whole.
    EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0);\n  gl_FragColor = _patchFragColor * _kesto_FogVar + _kesto_FogColorPreMul;\n}"),
              std::string::npos)
        << fragment;
}

TEST(GlslFogPatch, UnpatchableTextsFail)
{
    const char* const goodVertex = "void main() { gl_Position = vec4(0.0); }\n";
    const char* const goodFragment = "void main() { gl_FragColor = vec4(1.0); }\n";
    struct Case
    {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        {"no gl_Position", "void main() {}\n", goodFragment},
        {"no statement end after gl_Position", "void main() { gl_Position = vec4(0.0) }", goodFragment},
        {"nothing after the statement", "void main() { gl_Position = vec4(0.0);", goodFragment},
        {"no output written", goodVertex, "void main() { discard; }\n"},
        {"no main", goodVertex, "void f() { gl_FragColor = vec4(1.0); }\n"},
        {"no brace after main", goodVertex, "gl_FragColor; void main()"},
        {"no closing brace", goodVertex, "void main() { gl_FragColor = vec4(1.0);"},
    };
    for (const Case& c : cases)
    {
        std::string vertex = c.vertex, fragment = c.fragment;
        EXPECT_FALSE(PatchShaderFog(vertex, fragment, 1, true)) << c.name;
    }
}
} // namespace
