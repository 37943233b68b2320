// Masks: how maskable graphics count the enabled masks above them and share the stencil copies
// of their material, and the colour-mask copy a mask gives its own graphic.
#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Core/Image.h"
#include "UI/Core/Mask.h"
#include "UI/Core/StencilMaterial.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::Vector2;
using KestoEngine::UI::Image;
using KestoEngine::UI::Mask;
using KestoEngine::UI::StencilMaterial;

float FloatProperty(KestoEngine::Material* material, const char* name)
{
    return ScriptingObjectToMaterial(material)->GetFloat(FastPropertyName::FromString(name));
}

std::string NameOf(KestoEngine::Material* material)
{
    return Utf8(material->get_name());
}

// The entry of the cache that holds `copy` (null when none does).
StencilMaterial::MatEntry* EntryOf(KestoEngine::Material* copy)
{
    lintra::List<StencilMaterial::MatEntry*>* entries = StencilMaterial::m_List;
    for (int32_t i = 0; entries != nullptr && i < entries->get_Count(); ++i)
    {
        if (entries->get_Item(i)->customMat == copy)
            return entries->get_Item(i);
    }
    return nullptr;
}

struct MaskLevel
{
    Image* image;
    Mask* mask;
};
} // namespace

class MaskTest : public UISystemTest
{
protected:
    // A material of the UI's default shader, which has the stencil and colour-mask properties
    // (the fixture has no shader assets to find it by name).
    void SetUp() override
    {
        UISystemTest::SetUp();
        for (const BuiltinShaderText& text : GetNamedShaderTexts())
        {
            if (std::string(text.fileName) != "UI/Default")
                continue;
            m_Base = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
            m_Base->ctor(Text(text.text.c_str()));
            m_Base->set_name(Text("UI Base"));
            m_BaseID = ScriptingObjectToMaterial(m_Base)->GetInstanceID();
        }
        ASSERT_NE(m_Base, nullptr);
        ASSERT_TRUE(m_Base->HasProperty(Text("_Stencil")));
    }

    void TearDown() override
    {
        UISystemTest::TearDown();
        if (::Object* base = FindObjectByInstanceID(m_BaseID))
            DeleteObject(base);
    }

    Image* NewImage(const char* name, KestoEngine::GameObject* parent, Vector2 size)
    {
        Image* image = NewGraphic<Image>(name, parent, size);
        image->set_material(m_Base);
        return image;
    }

    KestoEngine::Material* m_Base = nullptr;
    int32_t m_BaseID = 0;

    // `depth` nested objects under a canvas, each an image with a mask; the deepest last.
    std::vector<MaskLevel> NestedMasks(int depth)
    {
        KestoEngine::GameObject* parent = NewCanvas("Canvas")->get_gameObject();
        std::vector<MaskLevel> levels;
        for (int i = 0; i < depth; ++i)
        {
            Image* image = NewImage("Mask Level", parent, Vector2(100.0f, 100.0f));
            levels.push_back({image, image->get_gameObject()->AddComponent<Mask>()});
            parent = image->get_gameObject();
        }
        return levels;
    }
};

// The reference value follows the number of masked ancestors (one per ancestor), capped at 8
// levels; disabled masks do not count, and with none enabled the base material draws.
TEST_F(MaskTest, AGraphicDrawsWithTheStencilCopyForItsMaskedAncestors)
{
    const struct
    {
        int levels;
        int extraMaskOnLevel; // a second mask on this level (-1: none)
        int disabledLevel;    // this level's mask disabled (-1: none)
        int expectedStencil;  // 0: the base material
    } cases[] = {
        {1, -1, -1, 1}, {2, -1, -1, 3}, {3, -1, -1, 7}, {2, 0, -1, 3}, {9, -1, -1, 255}, {2, -1, 1, 1}, {1, -1, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.levels * 100 + c.disabledLevel);
        std::vector<MaskLevel> levels = NestedMasks(c.levels);
        if (c.extraMaskOnLevel >= 0)
            levels[c.extraMaskOnLevel].image->get_gameObject()->AddComponent<Mask>();
        if (c.disabledLevel >= 0)
            levels[c.disabledLevel].mask->set_enabled(false);
        Image* leaf = NewImage("Leaf", levels.back().image->get_gameObject(), Vector2(10.0f, 10.0f));
        StepFrame();
        KestoEngine::Material* base = leaf->Graphic::get_material();
        KestoEngine::Material* drawn = leaf->get_material();
        if (c.expectedStencil == 0)
        {
            EXPECT_EQ(drawn, base);
            continue;
        }
        ASSERT_NE(drawn, base);
        EXPECT_EQ(NameOf(drawn), "Stencil " + std::to_string(c.expectedStencil) + " (" + NameOf(base) + ")");
        EXPECT_EQ(FloatProperty(drawn, "_Stencil"), static_cast<float>(c.expectedStencil));
        EXPECT_EQ(FloatProperty(drawn, "_StencilComp"), 3.0f);
        EXPECT_EQ(drawn->get_hideFlags(), KestoEngine::HideFlags::HideAndDontSave);
        EXPECT_EQ(FloatProperty(base, "_Stencil"), 0.0f) << "the base keeps its own value";
    }
}

// Two graphics of one base at one depth share the copy; it leaves the cache only when both gave it back.
TEST_F(MaskTest, GraphicsOfOneBaseShareTheCopyUntilTheLastReleasesIt)
{
    std::vector<MaskLevel> levels = NestedMasks(3);
    KestoEngine::GameObject* inner = levels.back().image->get_gameObject();
    Image* first = NewImage("First", inner, Vector2(10.0f, 10.0f));
    Image* second = NewImage("Second", inner, Vector2(10.0f, 10.0f));
    StepFrame();
    KestoEngine::Material* copy = first->get_material();
    ASSERT_EQ(second->get_material(), copy);
    ASSERT_NE(EntryOf(copy), nullptr);
    EXPECT_EQ(EntryOf(copy)->count, 2);
    EXPECT_EQ(ScriptingObjectToMaterial(copy)->GetInstanceID(), Native(first->get_canvasRenderer()).GetMaterialID())
        << "the renderer draws with the copy";

    first->set_enabled(false);
    ASSERT_NE(EntryOf(copy), nullptr) << "the second graphic still holds it";
    EXPECT_EQ(EntryOf(copy)->count, 1);
    second->set_enabled(false);
    EXPECT_EQ(EntryOf(copy), nullptr);

    StencilMaterial::Remove(copy);
    StencilMaterial::Remove(nullptr);
    StencilMaterial::Remove(first->Graphic::get_material());
    EXPECT_EQ(StencilMaterial::Add(first->Graphic::get_material(), 0), nullptr);
    EXPECT_EQ(EntryOf(copy), nullptr) << "removing what the cache does not hold is ignored";
}

// A mask beside the graphic does not clip it, but hands it the colour-mask copy; the re-enabled
// mask of an ancestor clips again once it told the graphics below.
TEST_F(MaskTest, AMaskOnTheGraphicsOwnObjectChangesOnlyItsColourMask)
{
    std::vector<MaskLevel> levels = NestedMasks(1);
    Image* image = levels[0].image;
    StepFrame();
    EXPECT_EQ(image->get_material(), image->Graphic::get_material()) << "ancestors only";
    KestoEngine::Material* rendering = image->get_materialForRendering();
    EXPECT_EQ(NameOf(rendering), "Mask  (" + NameOf(image->Graphic::get_material()) + ")");
    EXPECT_EQ(FloatProperty(rendering, "_ColorMask"), 15.0f);
    EXPECT_TRUE(Native(image->get_canvasRenderer()).GetIsMask());

    levels[0].mask->set_showMaskGraphic(false);
    EXPECT_EQ(FloatProperty(image->get_materialForRendering(), "_ColorMask"), 0.0f);

    Image* child = NewImage("Child", image->get_gameObject(), Vector2(10.0f, 10.0f));
    StepFrame();
    levels[0].mask->set_enabled(false);
    StepFrame();
    EXPECT_FALSE(Native(image->get_canvasRenderer()).GetIsMask());
    EXPECT_EQ(child->get_material(), child->Graphic::get_material()) << "a disabled mask clips nothing";
    levels[0].mask->set_enabled(true);
    EXPECT_EQ(NameOf(child->get_material()).rfind("Stencil 1 (", 0), 0u);
}

// A new maskable value waits for the next recalculation; a mask's notice brings it in.
TEST_F(MaskTest, ANewMaskableValueWaitsForTheNextRecalculation)
{
    std::vector<MaskLevel> levels = NestedMasks(1);
    Image* child = NewImage("Child", levels[0].image->get_gameObject(), Vector2(10.0f, 10.0f));
    StepFrame();
    ASSERT_NE(child->get_material(), child->Graphic::get_material());
    child->set_maskable(false);
    EXPECT_NE(child->get_material(), child->Graphic::get_material()) << "still included until recalculated";
    child->ParentMaskStateChanged();
    EXPECT_EQ(child->get_material(), child->Graphic::get_material());
}

// A base without stencil properties is warned about and drawn unclipped; a base without a colour
// mask still gets the mask's copy, with a warning.
TEST_F(MaskTest, BaseMaterialsWithoutStencilOrColourMaskAreWarnedAbout)
{
    std::vector<MaskLevel> levels = NestedMasks(1);
    auto* plain = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    plain->ctor(Text("Shader \"Test/Plain\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) } "
                     "SubShader { Pass { Lighting Off } } }"));
    plain->set_name(Text("Plain"));
    Image* child = NewImage("Child", levels[0].image->get_gameObject(), Vector2(10.0f, 10.0f));
    child->set_material(plain);
    levels[0].image->set_material(plain);
    LogCapture log;
    StepFrame();
    EXPECT_EQ(child->get_material(), plain) << "drawn unclipped";
    EXPECT_GE(log.Count("Material Plain doesn't have stencil properties"), 1);
    KestoEngine::Material* rendering = levels[0].image->get_materialForRendering();
    EXPECT_EQ(NameOf(rendering), "Mask  (Plain)");
    EXPECT_GE(log.Count("Material " + Utf8(plain->ToString()) + " doesn't have color mask"), 1);
}
} // namespace UISystemTests
