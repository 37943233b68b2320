#include "Tests/UISystem/UISystemFixture.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "Tests/Support/ScriptManagerSetup.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/UIAssembly.h"

namespace UISystemTests
{
using KestoEngine::UI::CanvasUpdate;
using KestoEngine::UI::CanvasUpdateRegistry;

// clang-format off
LINTRA_CLASS(PlainGraphic, "Assembly-CSharp.dll", "UISystemTests", "PlainGraphic", KestoEngine::UI::Graphic, lintra::kClassPublic)
    LINTRA_FIELD(m_Fills, lintra::kFieldPublic)
    LINTRA_FIELD(m_GeometryUpdates, lintra::kFieldPublic)
    LINTRA_FIELD(m_MarkInsideRebuild, lintra::kFieldPublic)
    LINTRA_VIRTUAL(UpdateGeometry, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnFillVBO, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(GlyphRequester, "Assembly-CSharp.dll", "UISystemTests", "GlyphRequester", PlainGraphic, lintra::kClassPublic)
    LINTRA_FIELD(m_Font, lintra::kFieldPublic)
    LINTRA_FIELD(m_Characters, lintra::kFieldPublic)
    LINTRA_FIELD(m_Size, lintra::kFieldPublic)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(CountingVertexModifier, "Assembly-CSharp.dll", "UISystemTests", "CountingVertexModifier", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(KestoEngine::UI::IVertexModifier)
    LINTRA_FIELD(m_Calls, lintra::kFieldPublic)
    LINTRA_FIELD(m_LastCount, lintra::kFieldPublic)
    LINTRA_METHOD(ModifyVertices, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(TracedFilter, "Assembly-CSharp.dll", "UISystemTests", "TracedFilter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(KestoEngine::ICanvasRaycastFilter)
    LINTRA_FIELD(m_Valid, lintra::kFieldPublic)
    LINTRA_METHOD(IsRaycastLocationValid, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(TracedElement, "Assembly-CSharp.dll", "UISystemTests", "TracedElement", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(KestoEngine::UI::ICanvasElement)
    LINTRA_FIELD(m_ThrowInStage, lintra::kFieldPublic)
    LINTRA_FIELD(m_RegisterInPreRender, lintra::kFieldPublic)
    LINTRA_FIELD(m_UnregisterInPreRender, lintra::kFieldPublic)
    LINTRA_METHOD(Rebuild, lintra::kMethodPublic)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
const bool s_Added = (AddInternalCallRegistration(&RegisterAllInternalCallsAndModules), true);

std::vector<int32_t> s_ExceptionContexts;

// The engine's exception report, with the context object of every call noted on the way: the
// log itself does not carry it to its listeners.
using LogExceptionCall = void (*)(lintra::Exception*, KestoEngine::Object*);
LogExceptionCall s_EngineLogException = nullptr;

void NoteExceptionContext(lintra::Exception* exception, KestoEngine::Object* context)
{
    s_ExceptionContexts.push_back(context != nullptr ? context->GetInstanceID() : 0);
    s_EngineLogException(exception, context);
}

struct InjectedScreen
{
    bool injected = false;
    int32_t width = 0;
    int32_t height = 0;
    float dpi = 0.0f;
};
InjectedScreen s_Screen;
using ScreenIntCall = int32_t (*)();
using ScreenFloatCall = float (*)();
ScreenIntCall s_RealWidth = nullptr;
ScreenIntCall s_RealHeight = nullptr;
ScreenFloatCall s_RealDpi = nullptr;

int32_t ScreenWidth()
{
    return s_Screen.injected || s_RealWidth == nullptr ? s_Screen.width : s_RealWidth();
}

int32_t ScreenHeight()
{
    return s_Screen.injected || s_RealHeight == nullptr ? s_Screen.height : s_RealHeight();
}

float ScreenDpi()
{
    return s_Screen.injected || s_RealDpi == nullptr ? s_Screen.dpi : s_RealDpi();
}

template <class Call>
void ReplaceInternalCall(const char* name, Call& real, Call replacement)
{
    real = reinterpret_cast<Call>(const_cast<void*>(lintra::runtime_resolve_internal_call(name)));
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(replacement));
}

class UISystemEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Class initialisation registers the script components' message handler only into
        // tables that exist, as the player's start makes them.
        RegisterAllClasses();
        ClassRegistry::Initialize();
        GameObject::InitializeClass();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        BuildMessageTables();
        CreateRootScriptingDomain();
        constexpr const char* kLogException = "KestoEngine.Debug::Internal_LogException";
        s_EngineLogException = reinterpret_cast<LogExceptionCall>(const_cast<void*>(lintra::runtime_resolve_internal_call(kLogException)));
        lintra::runtime_api_add_internal_call(kLogException, reinterpret_cast<const void*>(&NoteExceptionContext));
        ReplaceInternalCall<ScreenIntCall>("KestoEngine.Screen::get_width", s_RealWidth, &ScreenWidth);
        ReplaceInternalCall<ScreenIntCall>("KestoEngine.Screen::get_height", s_RealHeight, &ScreenHeight);
        ReplaceInternalCall<ScreenFloatCall>("KestoEngine.Screen::get_dpi", s_RealDpi, &ScreenDpi);
    }
    // The script assets that adding the test components made for their classes.
    void TearDown() override
    {
        for (lintra::ClassInfo* klass :
             {&lintra::ClassStorage<PlainGraphic>(), &lintra::ClassStorage<GlyphRequester>(),
              &lintra::ClassStorage<CountingVertexModifier>(),
              &lintra::ClassStorage<TracedFilter>(), &lintra::ClassStorage<TracedElement>()})
        {
            if (MonoScript* script = FindScriptForClass(klass))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new UISystemEnvironment());

std::vector<LoggedEntry> s_Logged;

// The callback hears every message as the log's listeners do, exceptions included.
void CaptureLog(const std::string& message, const std::string&, LogType type)
{
    s_Logged.push_back({message, type});
}

std::string NameOf(KestoEngine::Component* component)
{
    return Utf8(component->get_gameObject()->get_name());
}

const char* StageName(CanvasUpdate stage)
{
    static const char* const kNames[] = {"Prelayout", "Layout", "PostLayout", "PreRender", "LatePreRender"};
    const int index = static_cast<int>(stage);
    return index >= 0 && index < 5 ? kNames[index] : "?";
}
} // namespace

std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

void ClearTrace()
{
    Trace().clear();
}

lintra::String* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("<null>");
}

void PlainGraphic::UpdateGeometry()
{
    ++m_GeometryUpdates;
    Trace().push_back(NameOf(this) + ": geometry");
    Graphic::UpdateGeometry();
}

void PlainGraphic::OnFillVBO(VertexList* vbo)
{
    ++m_Fills;
    Graphic::OnFillVBO(vbo);
}

void PlainGraphic::Rebuild(CanvasUpdate update)
{
    Graphic::Rebuild(update);
    if (m_MarkInsideRebuild && update == CanvasUpdate::PreRender)
        SetVerticesDirty();
}

void GlyphRequester::Rebuild(CanvasUpdate update)
{
    PlainGraphic::Rebuild(update);
    if (update == CanvasUpdate::PreRender && m_Font != nullptr)
        m_Font->RequestCharactersInTexture(m_Characters, m_Size);
}

void CountingVertexModifier::ModifyVertices(lintra::List<KestoEngine::UIVertex>* verts)
{
    ++m_Calls;
    m_LastCount = verts->get_Count();
    Trace().push_back(NameOf(this) + ": modify " + std::to_string(m_LastCount));
}

bool TracedFilter::IsRaycastLocationValid(KestoEngine::Vector2, KestoEngine::Camera*)
{
    Trace().push_back(NameOf(this) + ": asked");
    return m_Valid;
}

void TracedElement::Rebuild(CanvasUpdate executing)
{
    Trace().push_back(NameOf(this) + ": " + StageName(executing));
    if (static_cast<int32_t>(executing) == m_ThrowInStage)
        lintra::RaiseNew<lintra::ArgumentException>("rebuild failed");
    if (executing == CanvasUpdate::PreRender && m_RegisterInPreRender)
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (executing == CanvasUpdate::PreRender && m_UnregisterInPreRender)
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

bool TracedElement::IsDestroyed()
{
    return KestoEngine::Object::op_Equality(this, nullptr);
}

LogCapture::LogCapture()
{
    s_Logged.clear();
    s_ExceptionContexts.clear();
    SetLogCallback(&CaptureLog, false);
}

LogCapture::~LogCapture()
{
    SetLogCallback(nullptr, false);
}

const std::vector<LoggedEntry>& LogCapture::Entries() const
{
    return s_Logged;
}

const std::vector<int32_t>& LogCapture::ExceptionContexts() const
{
    return s_ExceptionContexts;
}

int LogCapture::Count(const std::string& message) const
{
    int count = 0;
    for (const LoggedEntry& entry : s_Logged)
        count += entry.message == message ? 1 : 0;
    return count;
}

double UISystemTest::VirtualNow(void* user)
{
    return static_cast<UISystemTest*>(user)->m_Now;
}

void InjectScreen(int32_t width, int32_t height, float dpi)
{
    s_Screen = {true, width, height, dpi};
}

void UISystemTest::SetUp()
{
    s_Screen.injected = false;
    EnsureScriptManagerOverTestAssemblies();
    ClearTrace();
    m_PreviousTime = GetGlobalManagerIfExists(kTimeManagerSlot);
    m_PreviousCalls = GetGlobalManagerIfExists(kDelayedCallManagerSlot);
    m_Time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    m_Time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
    m_Time->ResetTime();
    SetGlobalManager(kTimeManagerSlot, m_Time);
    m_Calls = static_cast<DelayedCallManager*>(
        ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kDelayedCallManagerSlot, m_Calls);
    // A registry left with queued elements by an earlier test starts this one empty.
    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    registry->m_LayoutRebuildQueue->Clear();
    registry->m_GraphicRebuildQueue->Clear();
}

bool UISystemTest::StoreAndReadBack(lintra::Object* source, lintra::Object* target)
{
    std::vector<std::string>& assemblies = MonoManagerSingletonIfExists()->GetAssemblyNames();
    assemblies.push_back(KestoEngine::UI::kUIAssembly);
    MonoManagerSingletonIfExists()->Awaken(AwakeMode::ManagerFromCode);
    const std::vector<uint8_t> bytes = WriteScriptFields(source, source->klass);
    const ScriptFieldReadResult read = ReadScriptFields(bytes, target, source->klass);
    assemblies.pop_back();
    MonoManagerSingletonIfExists()->Awaken(AwakeMode::ManagerFromCode);
    return !read.failed && read.position == bytes.size();
}

void UISystemTest::TearDown()
{
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        if (::Object* object = FindObjectByInstanceID(*it))
            DestroyObjectChecked(object, true);
    }
    m_Made.clear();
    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    registry->m_LayoutRebuildQueue->Clear();
    registry->m_GraphicRebuildQueue->Clear();
    SetGlobalManager(kDelayedCallManagerSlot, m_PreviousCalls);
    SetGlobalManager(kTimeManagerSlot, m_PreviousTime);
    DeleteObject(m_Calls);
    DeleteObject(m_Time);
}

KestoEngine::GameObject* UISystemTest::NewObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Text(name));
    m_Made.push_back(object->GetInstanceID());
    object->AddComponent(Text("RectTransform"));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

KestoEngine::Canvas* UISystemTest::NewCanvas(const char* name)
{
    KestoEngine::GameObject* object = NewObject(name);
    return lintra::As<KestoEngine::Canvas>(object->AddComponent(Text("Canvas")));
}

void UISystemTest::StepFrame(double seconds)
{
    m_Now += seconds;
    m_Time->Update();
    m_Calls->Update(kRunDynamicFrameRate);
    KestoEngine::Canvas::SendWillRenderCanvases();
}

void UISystemTest::EndFrame()
{
    m_Calls->Update(kEndOfFrame);
}

void UISystemTest::SetTimeScale(float scale)
{
    m_Time->SetTimeScale(scale);
}

const ::CanvasRenderer& UISystemTest::Native(KestoEngine::CanvasRenderer* renderer)
{
    return *ScriptingObjectToCanvasRenderer(renderer);
}
} // namespace UISystemTests
