// The content builder's source readers: scene text read into objects, components, assets and
// prefabs, the short forms as the components and fields they stand for; every refused text names
// its file and the line of the problem.
#include "Tools/ContentBuilder/ContentSources.h"
#include "Tools/ContentBuilder/SceneText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace ContentBuilderTests
{
using Content::ReadSceneText;
using Content::SceneComponentKind;
using Content::SceneText;

TEST(SceneText, ReadsObjectsWithTheirHierarchyTransformAndComponents)
{
    const std::string text = "# the loading scene\n"
                             "object Loading   # a root\n"
                             "script GlobalLoad\n"
                             "set go_loadingQuad \"Loading/Loading Symbol\"\n"
                             "set moves \"5 3\" \"3 5\" 7\n"
                             "\n"
                             "object \"Loading/Loading Symbol\"\n"
                             "position 1 -2.5 3\n"
                             "rotation 0 0 90\n"
                             "scale 2 2 1\n"
                             "tag ManagerTag\n"
                             "layer 8\n"
                             "inactive\n"
                             "quad \"Loading/LoadingSymbolMat\"\n"
                             "camera orthographic 1 layer 8\n"
                             "binding Click Loading GlobalLoad startLoad\n";
    SceneText scene;
    std::string error;
    ASSERT_TRUE(ReadSceneText(text, "LoadScene.scene", scene, error)) << error;
    ASSERT_EQ(scene.objects.size(), 2u);
    const Content::SceneObject& root = scene.objects[0];
    EXPECT_EQ(root.name, "Loading");
    EXPECT_EQ(root.parent, -1);
    EXPECT_TRUE(root.active);
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_EQ(root.components[0].kind, SceneComponentKind::Script);
    EXPECT_EQ(root.components[0].name, "GlobalLoad");
    ASSERT_EQ(root.components[0].fields.size(), 2u);
    EXPECT_EQ(root.components[0].fields[0].value, "Loading/Loading Symbol");
    EXPECT_TRUE(root.components[0].fields[0].quoted);
    EXPECT_EQ(root.components[0].fields[0].line, 4);
    EXPECT_TRUE(root.components[0].fields[0].moreValues.empty());
    // An array field's values after the first.
    EXPECT_EQ(root.components[0].fields[1].value, "5 3");
    EXPECT_EQ(root.components[0].fields[1].moreValues, (std::vector<std::string>{"3 5", "7"}));

    const Content::SceneObject& symbol = scene.objects[1];
    EXPECT_EQ(symbol.path, "Loading/Loading Symbol");
    EXPECT_EQ(symbol.name, "Loading Symbol");
    EXPECT_EQ(symbol.parent, 0);
    EXPECT_EQ(symbol.line, 7);
    EXPECT_FLOAT_EQ(symbol.position[1], -2.5f);
    EXPECT_FLOAT_EQ(symbol.rotation[2], 90.0f);
    EXPECT_FLOAT_EQ(symbol.scale[0], 2.0f);
    EXPECT_EQ(symbol.tag, "ManagerTag");
    EXPECT_EQ(symbol.layer, 8);
    EXPECT_FALSE(symbol.active);
    // The quad as its mesh filter and renderer, the camera as its class and fields.
    ASSERT_EQ(symbol.components.size(), 4u);
    EXPECT_EQ(symbol.components[0].kind, SceneComponentKind::Native);
    EXPECT_EQ(symbol.components[0].name, "MeshFilter");
    EXPECT_EQ(symbol.components[0].fields[0].name, "m_Mesh");
    EXPECT_EQ(symbol.components[0].fields[0].value, Content::kQuadMeshName);
    EXPECT_EQ(symbol.components[1].name, "MeshRenderer");
    EXPECT_EQ(symbol.components[1].fields[0].name, "m_Materials");
    EXPECT_EQ(symbol.components[1].fields[0].value, "Loading/LoadingSymbolMat");
    const Content::SceneComponent& camera = symbol.components[2];
    EXPECT_EQ(camera.kind, SceneComponentKind::Native);
    EXPECT_EQ(camera.name, "Camera");
    std::vector<std::pair<std::string, std::string>> cameraFields;
    for (const Content::SceneField& field : camera.fields)
        cameraFields.emplace_back(field.name, field.value);
    EXPECT_EQ(cameraFields, (std::vector<std::pair<std::string, std::string>>{{"m_ClearFlags", "2"},
                                                                              {"orthographic", "true"},
                                                                              {"orthographic size", "1"},
                                                                              {"m_CullingMask.m_Bits", "256"}}));
    const Content::SceneComponent& binding = symbol.components[3];
    EXPECT_EQ(binding.kind, SceneComponentKind::Binding);
    EXPECT_EQ(binding.eventName, "Click");
    EXPECT_EQ(binding.targetObject, "Loading");
    EXPECT_EQ(binding.targetComponent, "GlobalLoad");
    EXPECT_EQ(binding.targetMethod, "startLoad");
}

TEST(SceneText, ReadsComponentsAndAssetsWithTheirFieldsAndStatements)
{
    const std::string text = "object Sparks\n"
                             "component ParticleSystem\n"
                             "set InitialModule.startSize.scalar 0.25\n"
                             "set \"InitialModule.startColor.maxColor\" 1 0.5 0 1\n"
                             "set m_Materials[0] \"Mats/Red\"\n"
                             "script Sample.EffectWatcher\n"
                             "set settings.delay 2\n"
                             "material \"Mats/Red\" Diffuse 1 0 0 0.5\n"
                             "asset AnimatorController \"Tile Controller\"\n"
                             "parameter Flip trigger\n"
                             "state Rest clip \"Tile Rest\"\n"
                             "set m_Name Tile\n"
                             "asset Texture2D Checker \"Art/checker.png\" RGB24 mipmaps\n";
    SceneText scene;
    std::string error;
    ASSERT_TRUE(ReadSceneText(text, "Resources.txt", scene, error)) << error;
    ASSERT_EQ(scene.objects.size(), 1u);
    const std::vector<Content::SceneComponent>& components = scene.objects[0].components;
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].kind, SceneComponentKind::Native);
    EXPECT_EQ(components[0].name, "ParticleSystem");
    ASSERT_EQ(components[0].fields.size(), 3u);
    EXPECT_EQ(components[0].fields[0].name, "InitialModule.startSize.scalar");
    EXPECT_EQ(components[0].fields[1].value, "1");
    EXPECT_EQ(components[0].fields[1].moreValues, (std::vector<std::string>{"0.5", "0", "1"}));
    EXPECT_EQ(components[0].fields[2].line, 5);
    EXPECT_EQ(components[1].kind, SceneComponentKind::Script);
    EXPECT_EQ(components[1].name, "Sample.EffectWatcher");
    EXPECT_EQ(components[1].fields[0].name, "settings.delay");

    // The material as a Material asset of its fields; the other assets with their sources and
    // statements, and the fields that follow them.
    ASSERT_EQ(scene.assets.size(), 3u);
    EXPECT_EQ(scene.assets[0].className, "Material");
    EXPECT_EQ(scene.assets[0].path, "Mats/Red");
    EXPECT_EQ(scene.assets[0].fields[0].name, "m_Shader");
    EXPECT_EQ(scene.assets[0].fields[0].value, "Diffuse");
    EXPECT_EQ(scene.assets[0].fields.back().name, "m_SavedProperties.m_Colors[_Color]");
    EXPECT_EQ(scene.assets[0].fields.back().value, "1 0 0 0.5");
    const Content::SceneAsset& controller = scene.assets[1];
    EXPECT_EQ(controller.className, "AnimatorController");
    ASSERT_EQ(controller.statements.size(), 2u);
    EXPECT_EQ(controller.statements[1].words, (std::vector<std::string>{"state", "Rest", "clip", "Tile Rest"}));
    EXPECT_EQ(controller.statements[1].line, 11);
    ASSERT_EQ(controller.fields.size(), 1u);
    EXPECT_EQ(controller.fields[0].name, "m_Name");
    EXPECT_EQ(scene.assets[2].source, (std::vector<std::string>{"Art/checker.png", "RGB24", "mipmaps"}));
}

TEST(SceneText, ReadsMaterialsAndPrefabsWithOneRootEach)
{
    const std::string text = "material \"Mats/Red\" Diffuse 1 0 0 0.5\n"
                             "material \"Mats/Plain\" Diffuse\n"
                             "prefab \"Tiles/Tile0\"\n"
                             "object Tile0\n"
                             "object Tile0/Quib\n"
                             "quad \"Mats/Red\"\n"
                             "prefab \"Arrow\"\n"
                             "object Arrow\n";
    SceneText scene;
    std::string error;
    ASSERT_TRUE(ReadSceneText(text, "Resources.txt", scene, error)) << error;
    EXPECT_TRUE(scene.objects.empty());
    ASSERT_EQ(scene.assets.size(), 2u);
    EXPECT_EQ(scene.assets[0].path, "Mats/Red");
    EXPECT_EQ(scene.assets[1].path, "Mats/Plain");
    EXPECT_EQ(scene.assets[1].fields.back().value, "1 1 1 1");
    ASSERT_EQ(scene.prefabs.size(), 2u);
    EXPECT_EQ(scene.prefabs[0].path, "Tiles/Tile0");
    ASSERT_EQ(scene.prefabs[0].objects.size(), 2u);
    EXPECT_EQ(scene.prefabs[0].objects[1].parent, 0);
    EXPECT_EQ(scene.prefabs[1].objects.size(), 1u);
}

TEST(SceneText, RefusesEveryBadStatementNamingTheFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"object A\nobject A\n", "bad.scene:2: duplicate object \"A\" (first on line 1)"},
        {"object A\nobject B/C\n", "bad.scene:2: the parent of \"B/C\" is not declared before it"},
        {"position 1 2 3\n", "bad.scene:1: \"position\" needs an object before it"},
        {"object A\nposition 1 x 3\n", "bad.scene:2: \"x\" is not a number"},
        {"object A\nposition 1 2\n", "bad.scene:2: \"position\" takes 3 arguments, not 2"},
        {"object A\nlayer 40\n", "bad.scene:2: layer \"40\" is not a number from 0 to 31"},
        {"object A\nset speed 3\n", "bad.scene:2: \"set\" needs a component, script, asset or settings before it"},
        {"object A\nscript S\nset f 1\nset f 2\n", "bad.scene:4: field \"f\" is set twice"},
        {"object A\nscript S\nset f\n", "bad.scene:3: \"set\" takes a field path and at least one value"},
        {"object A\ncomponent Light\nset m_Color..r 1\n",
         "bad.scene:3: \"m_Color..r\" is not a field path (a field name is empty)"},
        {"object A\ncomponent Light\nset m_Flares[0 1\n", "bad.scene:3: \"m_Flares[0\" is not a field path (a '[' is not closed)"},
        {"object A\ncomponent Light\nset m_Flares[-1] 1\n",
         "bad.scene:3: \"m_Flares[-1]\" is not a field path (an index is negative)"},
        {"object A\ncomponent Light\nset m_Flares[0]x 1\n",
         "bad.scene:3: \"m_Flares[0]x\" is not a field path (a name follows an element without a '.')"},
        {"object A\ncomponent\n", "bad.scene:2: \"component\" takes 1 argument, not 0"},
        {"asset Mesh\n", "bad.scene:1: \"asset\" takes a class, a path and the asset's source, if any"},
        {"object A\nstate Rest\n", "bad.scene:2: \"state\" needs an asset before it"},
        {"asset Mesh M\nobject A\n", "bad.scene:2: scene objects come before assets and prefabs"},
        {"settings RenderSettings\nsettings RenderSettings\n",
         "bad.scene:2: settings \"RenderSettings\" are given twice (first on line 1)"},
        {"object A\nrotation 0 0 0 w\n", "bad.scene:2: \"w\" is not a number"},
        {"object \"A\n", "bad.scene:1: a quote is not closed"},
        {"object A\nspin 3\n", "bad.scene:2: unknown statement \"spin\""},
        {"object A\ncamera depth\n", "bad.scene:2: \"camera\" takes pairs of a setting and its value"},
        {"object A/\n", "bad.scene:1: \"A/\" is not an object path"},
        {"material M Diffuse 1 2\n", "bad.scene:1: \"material\" takes a path, a shader name and optionally four colour values"},
        {"material M Diffuse\n\nasset Mesh M\n", "bad.scene:3: duplicate asset \"M\" (first on line 1)"},
        {"prefab P\nobject P\nprefab P\n", "bad.scene:3: duplicate prefab \"P\" (first on line 1)"},
        {"prefab P\nobject A\nobject B\n", "bad.scene:3: a prefab has one root object; \"B\" would be a second"},
        {"prefab P\n", "bad.scene:1: prefab \"P\" has no object"},
        {"material M Diffuse\nobject A\n", "bad.scene:2: scene objects come before assets and prefabs"},
    };
    for (const Case& entry : cases)
    {
        SceneText scene;
        std::string error;
        EXPECT_FALSE(ReadSceneText(entry.text, "bad.scene", scene, error)) << entry.text;
        EXPECT_EQ(error, entry.message) << entry.text;
    }
}

TEST(ContentSourceTexts, RefuseDuplicatesAndMalformedLinesWithTheirLine)
{
    std::string error;
    Content::ContentSources sources;
    EXPECT_FALSE(Content::ReadBuildSettingsText("scene Start\nscene World\nscene Start\n", "Build.txt", sources, error));
    EXPECT_EQ(error, "Build.txt:3: duplicate scene \"Start\"");
    EXPECT_FALSE(Content::ReadBuildSettingsText("layer 3 Mine\n", "Build.txt", sources, error));
    EXPECT_EQ(error, "Build.txt:1: layer \"3\" is not a number from 8 to 31");
    EXPECT_FALSE(Content::ReadBuildSettingsText("file ../secret\n", "Build.txt", sources, error));
    EXPECT_EQ(error, "Build.txt:1: file \"../secret\" is no plain file name of the Data folder");
    EXPECT_FALSE(Content::ReadBuildSettingsText("bundle Art/Crate.kesto3d CAB-crate Crate.txt\n", "Build.txt", sources, error));
    EXPECT_EQ(error, "Build.txt:1: bundle \"Art/Crate.kesto3d\" is no plain file name");

}

// The art's lists and the table name the file and line of a line that does not read.
TEST(ContentSourceTexts, ArtListsAndTheTableRefuseMalformedLinesWithTheirLine)
{
    const std::string header = "TOKEN,English,Spanish,French,German,Italian\n";
    struct Case
    {
        std::function<bool(std::string&)> read;
        std::string error;
    };
    std::vector<Content::LocalisedText> texts;
    std::vector<Content::AtlasSprite> sprites;
    std::vector<Content::MaterialTexture> textures;
    std::map<std::string, std::string> palette;
    const auto table = [&](const std::string& text) {
        return [&, text](std::string& error) { return Content::ReadLocalisationText(text, "csv.txt", texts, error); };
    };
    const auto atlas = [&](const std::string& text) {
        return [&, text](std::string& error) { return Content::ReadAtlasText(text, "Atlas.txt", sprites, error); };
    };
    const std::vector<Case> cases = {
        {table("# notes\n" + header + "HELLOone,Hi,Hola,Salut,Hallo,Ciao\nHELLOone,Hi,Hola,Salut,Hallo,Ciao\n"),
         "csv.txt:4: duplicate token \"HELLOone\""},
        {table(header + "HELLOone,Hi,Hola,Salut,Hallo\n"), "csv.txt:2: token \"HELLOone\" has 5 of the table's 6 columns"},
        {table("HELLOone,Hi,Hola,Salut,Hallo,Ciao\n"),
         "csv.txt:1: the first line is the table's header \"TOKEN,English,Spanish,French,German,Italian\""},
        {table(""), "csv.txt: the table has no header line"},
        {atlas("sprite a \"A.svg#a\" 8 8\nsprite a A.svg 8 8\n"), "Atlas.txt:2: duplicate sprite \"a\""},
        {atlas("sprite frame A.svg 16 16 border 9 0 0 0\n"), "Atlas.txt:1: sprite \"frame\" has a border that does not fit"},
        {atlas("sprite a ../A.svg 8 8\n"),
         "Atlas.txt:1: source \"../A.svg\" is no .svg file below the art folder (with \"#element\" for one element)"},
        {atlas("sprite a A.png 8 8\n"),
         "Atlas.txt:1: source \"A.png\" is no .svg file below the art folder (with \"#element\" for one element)"},
        {atlas("sprite a A.svg 8 4096\n"), "Atlas.txt:1: sprite \"a\" needs a size from 4 to 2048 pixels"},
        {[&](std::string& error) {
             return Content::ReadTextureListText("texture \"M/a\" A.svg 8 8\ntexture \"M/a\" B.svg 8 8\n", "Textures.txt",
                                                 textures, error);
         },
         "Textures.txt:2: duplicate texture of material \"M/a\""},
        {[&](std::string& error) {
             return Content::ReadPaletteText("colour ink \"#102030\"\ncolour Ink \"#102030\"\n", "Palette.txt", palette, error);
         },
         "Palette.txt:2: a line is \"colour <name of a-z, 0-9 and -> \"#rrggbb\"\""},
        {[&](std::string& error) {
             std::string out;
             return Content::ApplyPalette("<svg>\n<rect fill=\"$ink\"/>\n<rect fill=\"$inky\"/>", "A.svg", {{"ink", "#102030"}},
                                          out, error);
         },
         "A.svg:3: colour \"$inky\" is not in the palette"},
    };
    for (const Case& entry : cases)
    {
        std::string error;
        EXPECT_FALSE(entry.read(error)) << entry.error;
        EXPECT_EQ(error, entry.error);
    }

    // Quoted fields keep their commas and doubled quotes; the palette's colours go in by name.
    texts.clear();
    std::string error;
    ASSERT_TRUE(Content::ReadLocalisationText(header + "NOTEtwo,\"Come back, \"\"friend\"\"!\",¡Vuelve!,Reviens !,"
                                                       "Komm zurück!,Torna!\r\n",
                                              "csv.txt", texts, error))
        << error;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].english, "Come back, \"friend\"!");
    EXPECT_EQ(texts[0].translations[2], "Komm zurück!");
    std::string coloured;
    ASSERT_TRUE(Content::ApplyPalette("fill=\"$ink\" stroke=\"$ink-soft\"", "A.svg",
                                      {{"ink", "#102030"}, {"ink-soft", "#405060"}}, coloured, error));
    EXPECT_EQ(coloured, "fill=\"#102030\" stroke=\"#405060\"");
}
} // namespace ContentBuilderTests
