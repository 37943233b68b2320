#include "UI/Core/StencilMaterial.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "UI/Core/Misc.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
lintra::List<StencilMaterial::MatEntry*>* StencilMaterial::m_List = nullptr;

// clang-format off
LINTRA_CLASS(StencilMaterial::MatEntry, kUIAssembly, "KestoEngine.UI", "StencilMaterial/MatEntry", lintra::Object,
             lintra::kClassNotPublic)
    LINTRA_FIELD(baseMat, lintra::kFieldPublic)
    LINTRA_FIELD(customMat, lintra::kFieldPublic)
    LINTRA_FIELD(count, lintra::kFieldPublic)
    LINTRA_FIELD(stencilID, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(StencilMaterial, kUIAssembly, "KestoEngine.UI", "StencilMaterial", lintra::Object,
             lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(m_List, lintra::kFieldPrivate)
    LINTRA_CCTOR(cctor)
    LINTRA_METHOD(Add, lintra::kMethodPublic)
    LINTRA_METHOD(Remove, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkStencilMaterialClasses()
{
}

void StencilMaterial::cctor()
{
    m_List = lintra::List<MatEntry*>::New();
}

namespace
{
lintra::List<StencilMaterial::MatEntry*>* Entries()
{
    if (StencilMaterial::m_List == nullptr)
        StencilMaterial::cctor();
    return StencilMaterial::m_List;
}
} // namespace

Material* StencilMaterial::Add(Material* baseMat, int32_t stencilID)
{
    if (stencilID < 1 || !KestoEngine::Object::op_Implicit(baseMat))
        return nullptr;
    if (!baseMat->HasProperty(lintra::NewStringUTF8("_Stencil")))
    {
        Debug::LogWarning(System::StringMembers::Concat(lintra::NewStringUTF8("Material "), baseMat->get_name(),
                                                        lintra::NewStringUTF8(" doesn't have stencil properties")),
                          baseMat);
        return nullptr;
    }
    lintra::List<MatEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MatEntry* entry = entries->get_Item(i);
        if (KestoEngine::Object::op_Equality(entry->baseMat, baseMat) && entry->stencilID == stencilID)
        {
            ++entry->count;
            return entry->customMat;
        }
    }
    auto* entry = lintra::New<MatEntry>(&lintra::ClassStorage<MatEntry>());
    entry->count = 1;
    entry->baseMat = baseMat;
    auto* copy = lintra::New<Material>(&lintra::ClassStorage<Material>());
    copy->ctor(baseMat);
    entry->customMat = copy;
    copy->set_name(System::StringMembers::Concat(lintra::NewStringUTF8("Stencil "), lintra::BoxValue(stencilID)->ToString(),
                                                 lintra::NewStringUTF8(" ("),
                                                 System::StringMembers::Concat(baseMat->get_name(), lintra::NewStringUTF8(")"))));
    copy->set_hideFlags(HideFlags::HideAndDontSave);
    entry->stencilID = stencilID;
    if (baseMat->HasProperty(lintra::NewStringUTF8("_StencilComp")))
        copy->SetInt(lintra::NewStringUTF8("_StencilComp"), 3);
    copy->SetInt(lintra::NewStringUTF8("_Stencil"), stencilID);
    entries->Add(entry);
    return copy;
}

void StencilMaterial::Remove(Material* customMat)
{
    if (!KestoEngine::Object::op_Implicit(customMat))
        return;
    lintra::List<MatEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MatEntry* entry = entries->get_Item(i);
        if (!KestoEngine::Object::op_Equality(entry->customMat, customMat))
            continue;
        if (--entry->count == 0)
        {
            Misc::DestroyImmediate(customMat);
            entry->baseMat = nullptr;
            entries->RemoveAt(i);
        }
        return;
    }
}
} // namespace KestoEngine::UI
