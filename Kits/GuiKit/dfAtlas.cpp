#include "Kits/GuiKit/dfAtlas.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

// clang-format off
LINTRA_CLASS(dfAtlasItem, "Assembly-CSharp.dll", "", "dfAtlasItem", lintra::Object, lintra::kClassPublic | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(dfAtlas, "Assembly-CSharp.dll", "", "dfAtlas", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

dfAtlasItem* dfAtlasItem::New(lintra::String* name, KestoEngine::Rect region, KestoEngine::Vector2 sizeInPixels)
{
    auto* item = lintra::New<dfAtlasItem>(&lintra::ClassStorage<dfAtlasItem>());
    item->name = name;
    item->region = region;
    item->sizeInPixels = sizeInPixels;
    return item;
}

bool dfAtlasItem::get_IsSliced()
{
    return border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0;
}

KestoEngine::Material* dfAtlas::get_Material()
{
    return material;
}

void dfAtlas::set_Material(KestoEngine::Material* value)
{
    material = value;
}

KestoEngine::Texture* dfAtlas::get_Texture()
{
    return KestoEngine::Object::op_Implicit(material) ? material->get_mainTexture() : nullptr;
}

int32_t dfAtlas::get_Count()
{
    return items != nullptr ? items->get_Count() : 0;
}

void dfAtlas::AddItem(dfAtlasItem* item)
{
    if (item == nullptr)
        return;
    if (items == nullptr)
        items = lintra::List<dfAtlasItem*>::New();
    items->Add(item);
}

dfAtlasItem* dfAtlas::get_Item(lintra::String* name)
{
    if (items == nullptr || name == nullptr)
        return nullptr;
    const int32_t count = items->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        dfAtlasItem* item = items->get_Item(i);
        if (item != nullptr && System::StringMembers::Equals(item->name, name))
            return item;
    }
    return nullptr;
}

dfAtlasItem* dfAtlas::FindSprite(lintra::String* name, KestoEngine::Object* context)
{
    LINTRA_FRAME_AT(&dfAtlas::FindSprite, "dfAtlas.cs", 80);
    if (System::StringMembers::IsNullOrEmpty(name))
        return nullptr;
    if (dfAtlasItem* item = get_Item(name))
        return item;
    if (warnedNames == nullptr)
        warnedNames = lintra::List<lintra::String*>::New();
    if (!warnedNames->Contains(name))
    {
        warnedNames->Add(name);
        KestoEngine::Debug::LogWarning(
            System::StringMembers::Format(lintra::NewStringUTF8("Sprite \"{0}\" is not in atlas \"{1}\": it is not drawn"), name,
                                          get_gameObject()->get_name()),
            context);
    }
    return nullptr;
}

void LinkAtlasClasses()
{
}
