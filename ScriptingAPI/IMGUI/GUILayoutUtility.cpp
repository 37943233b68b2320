#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"

#include <algorithm>

namespace KestoEngine
{
GUILayoutUtility::CacheTable* GUILayoutUtility::s_StoredLayouts = nullptr;
GUILayoutUtility::CacheTable* GUILayoutUtility::s_StoredWindows = nullptr;
LayoutCache* GUILayoutUtility::current = nullptr;
GUIStyle* GUILayoutUtility::s_SpaceStyle = nullptr;
bool GUILayoutUtility::s_PendingBegin = false;
int32_t GUILayoutUtility::s_PendingID = 0;

// clang-format off
LINTRA_CLASS(LayoutCache, "KestoEngine.dll", "KestoEngine", "GUILayoutUtility/LayoutCache", lintra::Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_FIELD(root, lintra::kFieldPublic)
    LINTRA_FIELD(topLevel, lintra::kFieldPublic)
    LINTRA_FIELD(layoutGroups, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(GUILayoutUtility, "KestoEngine.dll", "KestoEngine", "GUILayoutUtility", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_StoredLayouts, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_StoredWindows, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(current, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_SpaceStyle, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_PendingBegin, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_PendingID, lintra::kFieldPrivate)
    LINTRA_METHOD_OVERLOAD(GetRect, Rect (*)(GUIContent*, GUIStyle*, GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(GetRect, Rect (*)(float, float, GUIStyle*, GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD(GetLastRect, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUILayoutUtilityClasses()
{
}

namespace
{
constexpr Rect kLayoutDummyRect(0.0f, 0.0f, 1.0f, 1.0f);

EventType LayoutEventType()
{
    Event* event = Event::get_current();
    return event != nullptr ? static_cast<EventType>(event->get_type()) : EventType::Ignore;
}

lintra::String* LayoutText(const char* text)
{
    return lintra::NewStringUTF8(text);
}
} // namespace

LayoutCache* LayoutCache::New()
{
    auto* cache = lintra::New<LayoutCache>(&lintra::ClassStorage<LayoutCache>());
    cache->layoutGroups = lintra::List<GUILayoutGroup*>::New();
    cache->Reset(GUILayoutGroup::New(nullptr, nullptr, true));
    return cache;
}

void LayoutCache::Reset(GUILayoutGroup* group)
{
    root = group;
    topLevel = group;
    layoutGroups->Clear();
    layoutGroups->Add(group);
}

LayoutCache* GUILayoutUtility::Current()
{
    if (s_PendingBegin)
    {
        s_PendingBegin = false;
        Begin(s_PendingID);
    }
    return current;
}

LayoutCache* GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow)
{
    CacheTable*& table = isWindow ? s_StoredWindows : s_StoredLayouts;
    if (table == nullptr)
        table = CacheTable::New();
    LayoutCache* cache = nullptr;
    if (!table->TryGetValue(instanceID, cache))
    {
        cache = LayoutCache::New();
        table->set_Item(instanceID, cache);
    }
    current = cache;
    return cache;
}

void GUILayoutUtility::Begin(int32_t instanceID)
{
    LayoutCache* cache = SelectIDList(instanceID, false);
    if (LayoutEventType() == EventType::Layout)
    {
        cache->Reset(GUILayoutGroup::New(nullptr, nullptr, true));
        return;
    }
    cache->Reset(cache->root);
    cache->root->ResetCursor();
}

void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options)
{
    LayoutCache* cache = SelectIDList(windowID, true);
    if (LayoutEventType() == EventType::Layout)
    {
        GUILayoutGroup* group = GUILayoutGroup::New(style, options, true);
        group->windowID = windowID;
        group->resetCoords = true;
        cache->Reset(group);
        return;
    }
    cache->Reset(cache->root);
    cache->root->ResetCursor();
}

void GUILayoutUtility::Layout()
{
    GUILayoutGroup* root = current->root;
    root->CalcWidth();
    root->SetHorizontal(0.0f, std::min(static_cast<float>(Screen::get_width()), root->maxWidth));
    root->CalcHeight();
    root->SetVertical(0.0f, std::min(static_cast<float>(Screen::get_height()), root->maxHeight));
}

void GUILayoutUtility::LayoutWindow(float width, float height)
{
    GUILayoutGroup* root = current->root;
    root->CalcWidth();
    root->SetHorizontal(0.0f, width);
    root->CalcHeight();
    root->SetVertical(0.0f, height);
}

bool GUILayoutUtility::CheckBalanced()
{
    if (current == nullptr || current->layoutGroups->get_Count() == 1)
        return true;
    Debug::LogError(LayoutText("GUILayout: Mismatched LayoutGroup. Verify that every Begin call has its End call."));
    current->Reset(current->root);
    return false;
}

GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options, bool vertical)
{
    Current();
    GUILayoutGroup* group = nullptr;
    if (LayoutEventType() == EventType::Layout)
    {
        group = GUILayoutGroup::New(style, options, vertical, style == GUIStyle::get_none());
        current->topLevel->Add(group);
    }
    else
    {
        group = lintra::As<GUILayoutGroup>(current->topLevel->GetNext());
        if (group == nullptr)
            lintra::Raise(lintra::CreateException(lintra::ExceptionKind::Argument,
                                                  "GUILayout: Mismatched LayoutGroup. The layout pass made no group here"));
        group->ResetCursor();
    }
    current->layoutGroups->Add(group);
    current->topLevel = group;
    return group;
}

void GUILayoutUtility::EndLayoutGroup()
{
    lintra::List<GUILayoutGroup*>* groups = Current()->layoutGroups;
    if (groups->get_Count() <= 1)
    {
        Debug::LogError(LayoutText("GUILayout: EndLayoutGroup without a BeginLayoutGroup."));
        return;
    }
    groups->RemoveAt(groups->get_Count() - 1);
    current->topLevel = groups->get_Item(groups->get_Count() - 1);
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 GUILayoutOptions* options)
{
    Current();
    switch (LayoutEventType())
    {
    case EventType::Layout:
        current->topLevel->Add(GUILayoutEntry::New(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return kLayoutDummyRect;
    case EventType::Used:
        return kLayoutDummyRect;
    default:
        return current->topLevel->GetNext()->rect;
    }
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    // Sizes are only measured in the layout pass; later passes read what it found.
    if (LayoutEventType() != EventType::Layout)
        return DoGetRect(0.0f, 0.0f, 0.0f, 0.0f, style, options);
    const Vector2 size = style->CalcSize(content);
    return DoGetRect(size.x, size.x, size.y, size.y, style, options);
}

Rect GUILayoutUtility::GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options)
{
    return DoGetRect(width, width, height, height, style, options);
}

Rect GUILayoutUtility::GetLastRect()
{
    Current();
    if (LayoutEventType() == EventType::Layout)
        return kLayoutDummyRect;
    return current->topLevel->GetLastRect();
}

GUIStyle* GUILayoutUtility::get_spaceStyle()
{
    if (s_SpaceStyle == nullptr)
    {
        s_SpaceStyle = GUIStyle::New();
        s_SpaceStyle->set_stretchWidth(false);
    }
    return s_SpaceStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    static Rect (*s_Function)(int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32)")(windowID);
}

void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect rect)
{
    static void (*s_Function)(int32_t, Rect*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,KestoEngine.Rect&)")(
        windowID, &rect);
}
} // namespace KestoEngine
