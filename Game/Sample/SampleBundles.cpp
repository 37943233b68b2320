#include "Game/Sample/SampleBundles.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"

#include <functional>

namespace Sample
{
// clang-format off
LINTRA_CLASS(CrateLog, "Assembly-CSharp.dll", "Sample", "CrateLog", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(BundleDemo, "Assembly-CSharp.dll", "Sample", "BundleDemo", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
std::string s_BundleURL;

// Named apart from the other sample scripts' helpers: the library may compile as one unit.
lintra::String* BundleText(const std::string& text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string BundleUtf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("null");
}

const char* YesNo(bool value)
{
    return value ? "True" : "False";
}

// "raises <class> '<message>'", or "raises nothing".
std::string Raised(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (lintra::ManagedException& thrown)
    {
        return "raises " + lintra::ClassFullName(thrown.Get()->klass) + " '" +
               BundleUtf8(const_cast<lintra::String*>(lintra::ExceptionMessage(thrown.Get()))) + "'";
    }
    return "raises nothing";
}

System::Collections::IteratorBlock LoadCrateSteps(BundleDemo* self, lintra::String* url)
{
    using namespace KestoEngine;
    WWW* request = nullptr;
    if (self->cacheVersion != 0)
        request = WWW::LoadFromCacheOrDownload(url, self->cacheVersion);
    else
    {
        request = lintra::New<WWW>(&lintra::ClassStorage<WWW>());
        request->ctor(url);
    }
    co_yield request;
    lintra::String* error = request->get_error();
    if (error != nullptr && !BundleUtf8(error).empty())
    {
        self->Say(BundleText("download failed " + BundleUtf8(error)));
        request->Dispose();
        co_return;
    }
    AssetBundle* bundle = request->get_assetBundle();
    self->Say(BundleText(std::string("opened ") + YesNo(Object::op_Implicit(bundle))));
    if (!Object::op_Implicit(bundle))
    {
        request->Dispose();
        co_return;
    }
    self->Say(BundleText(std::string("asked again, same bundle ") + YesNo(request->get_assetBundle() == bundle)));
    auto* prefab = static_cast<GameObject*>(bundle->Load(BundleText("Crate"), TypeObjectOf<GameObject>()));
    self->Say(BundleText("loaded " + (prefab != nullptr ? BundleUtf8(prefab->get_name()) : std::string("nothing"))));
    KestoEngine::Object* main = bundle->get_mainAsset();
    self->Say(BundleText("main asset " + (main != nullptr ? BundleUtf8(main->get_name()) : std::string("none"))));
    auto* notes = static_cast<TextAsset*>(bundle->Load(BundleText("notes"), TypeObjectOf<TextAsset>()));
    self->Say(BundleText("notes " + (notes != nullptr ? BundleUtf8(notes->get_text()) : std::string("missing"))));
    self->Say(BundleText("load without type " + Raised([&] { bundle->Load(BundleText("Crate"), nullptr); })));
    auto* pending = lintra::New<AssetBundleRequest>(&lintra::ClassStorage<AssetBundleRequest>());
    pending->m_AssetBundle = bundle;
    pending->m_Path = BundleText("CRATE");
    pending->m_Type = TypeObjectOf<GameObject>();
    self->Say(BundleText(std::string("request asset is the prefab ") +
                         YesNo(pending->get_asset() == static_cast<KestoEngine::Object*>(prefab))));
    pending->m_AssetBundle = nullptr;
    self->Say(BundleText("request without bundle " + Raised([&] { pending->get_asset(); })));
    auto* unfilled = lintra::New<AssetBundleCreateRequest>(&lintra::ClassStorage<AssetBundleCreateRequest>());
    self->Say(BundleText("create request without operation " + Raised([&] { unfilled->get_assetBundle(); })));

    KestoEngine::Object* first = KestoEngine::Object::Instantiate(prefab);
    self->Say(BundleText("placed " + BundleUtf8(first->get_name())));
    bundle->Unload(false);
    self->Say(BundleText(std::string("unloaded keeping its objects, prefab alive ") + YesNo(Object::op_Implicit(prefab))));
    KestoEngine::Object::Instantiate(prefab);
    self->Say(BundleText("after unload Load " + Raised([&] { bundle->Load(BundleText("Crate"), TypeObjectOf<GameObject>()); })));
    self->Say(BundleText("after unload mainAsset " + Raised([&] { bundle->get_mainAsset(); })));

    AssetBundle* again = request->get_assetBundle();
    self->Say(BundleText(std::string("reopened, new bundle ") + YesNo(Object::op_Implicit(again) && again != bundle)));
    if (Object::op_Implicit(again))
    {
        KestoEngine::Object* reloaded = again->Load(BundleText("crate"), TypeObjectOf<GameObject>());
        again->Unload(true);
        self->Say(BundleText(std::string("unloaded with its objects, prefab alive ") + YesNo(Object::op_Implicit(reloaded))));
    }
    request->Dispose();
}
} // namespace

void SetBundleDemoURL(const std::string& url)
{
    s_BundleURL = url;
}

void CrateLog::Awake()
{
    LINTRA_FRAME_AT(&CrateLog::Awake, "CrateLog.cs", 8);
    KestoEngine::Debug::Log(SampleLine(this, "Awake"));
}

void CrateLog::Start()
{
    LINTRA_FRAME_AT(&CrateLog::Start, "CrateLog.cs", 13);
    KestoEngine::Debug::Log(SampleLine(this, "Start"));
}

void CrateLog::Update()
{
    LINTRA_FRAME_AT(&CrateLog::Update, "CrateLog.cs", 18);
    if (updated)
        return;
    updated = true;
    KestoEngine::Debug::Log(SampleLine(this, "Update"));
}

void BundleDemo::Say(lintra::String* text)
{
    KestoEngine::Debug::Log(SampleLine(this, text));
}

System::Collections::IEnumerator* BundleDemo::LoadCrate(lintra::String* url)
{
    return LoadCrateSteps(this, url);
}

void BundleDemo::Start()
{
    LINTRA_FRAME_AT(&BundleDemo::Start, "BundleDemo.cs", 14);
    const std::string url = !s_BundleURL.empty() ? s_BundleURL
                                                 : "file://" + BundleUtf8(KestoEngine::Application::get_dataPath()) +
                                                       "/" + kSampleBundleFileName;
    StartCoroutine(LoadCrate(BundleText(url)));
}

void LinkSampleBundles()
{
}
} // namespace Sample
