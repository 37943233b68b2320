#include "Tests/GuiKit/GuiKitFixture.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSpriteAnimation.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Tests/GuiKit/GuiRenderFixture.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTextbox.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ScriptManagerSetup.h"

// clang-format off
LINTRA_CLASS(GuiEventRecorder, "Assembly-CSharp.dll", "", "GuiEventRecorder", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
const bool s_Added = (AddInternalCallRegistration(&RegisterAllInternalCallsAndModules), true);

class GuiKitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterGuiKit();
        CreateRootScriptingDomain();
    }
    // The script assets that adding the kit's components made for their classes.
    void TearDown() override
    {
        for (lintra::ClassInfo* klass :
             {&lintra::ClassStorage<dfGUIManager>(), &lintra::ClassStorage<dfPanel>(), &lintra::ClassStorage<dfLabel>(),
              &lintra::ClassStorage<dfButton>(), &lintra::ClassStorage<dfSprite>(), &lintra::ClassStorage<dfTextbox>(),
              &lintra::ClassStorage<dfEventBinding>(), &lintra::ClassStorage<dfTweenVector3>(),
              &lintra::ClassStorage<dfTweenVector2>(), &lintra::ClassStorage<dfTweenFloat>(),
              &lintra::ClassStorage<GuiEventRecorder>(), &lintra::ClassStorage<dfAtlas>(),
              &lintra::ClassStorage<dfDynamicFont>(), &lintra::ClassStorage<dfRichTextLabel>(),
              &lintra::ClassStorage<dfTextureSprite>(), &lintra::ClassStorage<dfSpriteAnimation>(),
              &lintra::ClassStorage<dfGUICamera>(), &lintra::ClassStorage<GuiLinkRecorder>()})
        {
            if (MonoScript* script = FindScriptForClass(klass))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GuiKitEnvironment());
} // namespace

std::vector<std::string>& GuiEvents()
{
    static std::vector<std::string> events;
    return events;
}

lintra::String* GuiText(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string GuiUtf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("<null>");
}

void GuiEventRecorder::Record(const char* what)
{
    GuiEvents().push_back(GuiUtf8(get_gameObject()->get_name()) + ": " + what);
}

void GuiEventRecorder::OnMouseDown(dfControl* control, dfMouseEventArgs* args)
{
    lastControl = control;
    lastArgs = args;
    Record("OnMouseDown");
}

void GuiEventRecorder::OnMouseUp()
{
    Record("OnMouseUp");
}

void GuiEventRecorder::OnClick(dfControl* control, dfMouseEventArgs* args)
{
    lastControl = control;
    lastArgs = args;
    Record("OnClick");
}

void GuiEventRecorder::Handle(dfControl* control, dfMouseEventArgs* args)
{
    lastControl = control;
    lastArgs = args;
    Record("Handle(control, args)");
}

void GuiEventRecorder::Handle()
{
    Record("Handle()");
}

void GuiEventRecorder::Plain()
{
    Record("Plain()");
}

void GuiKitTest::SetUp()
{
    EnsureScriptManagerOverTestAssemblies();
    GuiEvents().clear();
}

void GuiKitTest::TearDown()
{
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectChecked(object, true);
    }
    m_Made.clear();
}

KestoEngine::GameObject* GuiKitTest::NewObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(GuiText(name));
    Remember(object);
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

dfGUIManager* GuiKitTest::NewManager(const char* name)
{
    return NewObject(name)->AddComponent<dfGUIManager>();
}

dfEventBinding* GuiKitTest::Bind(KestoEngine::Component* source, const char* eventName, KestoEngine::GameObject* target,
                                 const char* component, const char* method)
{
    dfEventBinding* binding = source->get_gameObject()->AddComponent<dfEventBinding>();
    binding->sourceComponent = source;
    binding->eventName = GuiText(eventName);
    binding->targetObject = target;
    binding->targetComponent = component != nullptr ? GuiText(component) : nullptr;
    binding->targetMethod = method != nullptr ? GuiText(method) : nullptr;
    return binding;
}

void GuiKitTest::Remember(KestoEngine::Object* object)
{
    if (object != nullptr)
        m_Made.push_back(object->GetInstanceID());
}
