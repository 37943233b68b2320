#include "Kits/GuiKit/dfControl.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

static const lintra::ClassDefinition& s_AnchorStyle = lintra::DefineValueType<dfAnchorStyle>(
    "Assembly-CSharp.dll", "", "dfAnchorStyle", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(dfMouseEventArgs, "Assembly-CSharp.dll", "", "dfMouseEventArgs", lintra::Object, lintra::kClassPublic)
LINTRA_END()

LINTRA_CLASS(dfControl, "Assembly-CSharp.dll", "", "dfControl", KestoEngine::MonoBehaviour, lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(GetManager, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
// NaN counts as below the range.
float ClampUnit(float value)
{
    return !(value > 0.0f) ? 0.0f : value > 1.0f ? 1.0f : value;
}

float ClampSize(float value)
{
    return !(value > 0.0f) ? 0.0f : value;
}
} // namespace

dfMouseEventArgs* dfMouseEventArgs::New(dfControl* source)
{
    auto* args = lintra::New<dfMouseEventArgs>(&lintra::ClassStorage<dfMouseEventArgs>());
    args->Source = source;
    return args;
}

void dfControl::ctor()
{
    MonoBehaviour::ctor();
    isVisible = true;
    isInteractive = true;
    opacity = 1.0f;
    isEnabled = true;
    color = KestoEngine::Color32(255, 255, 255, 255);
}

bool dfControl::get_IsVisible()
{
    return isVisible;
}

void dfControl::set_IsVisible(bool value)
{
    isVisible = value;
}

void dfControl::Show()
{
    isVisible = true;
}

void dfControl::Hide()
{
    isVisible = false;
}

bool dfControl::GetIsVisibleInHierarchy()
{
    if (!get_gameObject()->get_activeInHierarchy())
        return false;
    for (dfControl* control = this; control != nullptr; control = control->get_Parent())
    {
        if (!control->isVisible)
            return false;
    }
    return true;
}

float dfControl::get_Opacity()
{
    return opacity;
}

void dfControl::set_Opacity(float value)
{
    opacity = ClampUnit(value);
}

float dfControl::CalculateOpacity()
{
    float product = 1.0f;
    for (dfControl* control = this; control != nullptr; control = control->get_Parent())
        product *= control->opacity;
    return product;
}

bool dfControl::get_IsInteractive()
{
    return isInteractive;
}

void dfControl::set_IsInteractive(bool value)
{
    isInteractive = value;
}

Vector2 dfControl::get_Size()
{
    return size;
}

void dfControl::set_Size(Vector2 value)
{
    size = Vector2(ClampSize(value.x), ClampSize(value.y));
    Invalidate();
}

float dfControl::get_Width()
{
    return size.x;
}

void dfControl::set_Width(float value)
{
    size.x = ClampSize(value);
    Invalidate();
}

float dfControl::get_Height()
{
    return size.y;
}

void dfControl::set_Height(float value)
{
    size.y = ClampSize(value);
    Invalidate();
}

// Read from the transform every time, so scripts that move the object move the control.
Vector3 dfControl::get_Position()
{
    const Vector3 world = get_transform()->get_position();
    dfGUIManager* manager = GetManager();
    if (manager == nullptr)
        return world;
    return (world - manager->get_transform()->get_position()) / manager->PixelsToUnits();
}

void dfControl::set_Position(Vector3 value)
{
    dfGUIManager* manager = GetManager();
    if (manager == nullptr)
    {
        get_transform()->set_position(value);
        return;
    }
    get_transform()->set_position(manager->get_transform()->get_position() + value * manager->PixelsToUnits());
}

Vector3 dfControl::get_RelativePosition()
{
    const Vector3 position = get_Position();
    if (dfControl* parent = get_Parent())
    {
        const Vector3 corner = parent->get_Position();
        return Vector3(position.x - corner.x, corner.y - position.y, position.z);
    }
    if (dfGUIManager* manager = GetManager())
    {
        const Vector2 screen = manager->GetScreenSize();
        return Vector3(position.x + 0.5f * screen.x, 0.5f * screen.y - position.y, position.z);
    }
    return Vector3(position.x, -position.y, position.z);
}

void dfControl::set_RelativePosition(Vector3 value)
{
    if (dfControl* parent = get_Parent())
    {
        const Vector3 corner = parent->get_Position();
        set_Position(Vector3(corner.x + value.x, corner.y - value.y, value.z));
        return;
    }
    if (dfGUIManager* manager = GetManager())
    {
        const Vector2 screen = manager->GetScreenSize();
        set_Position(Vector3(value.x - 0.5f * screen.x, 0.5f * screen.y - value.y, value.z));
        return;
    }
    set_Position(Vector3(value.x, -value.y, value.z));
}

int32_t dfControl::get_ZOrder()
{
    return zindex;
}

void dfControl::set_ZOrder(int32_t value)
{
    zindex = value;
}

dfAnchorStyle dfControl::get_Anchor()
{
    return anchorStyle;
}

void dfControl::set_Anchor(dfAnchorStyle value)
{
    anchorStyle = value;
}

KestoEngine::Color32 dfControl::get_Color()
{
    return color;
}

void dfControl::set_Color(KestoEngine::Color32 value)
{
    color = value;
    Invalidate();
}

dfControl* dfControl::get_Parent()
{
    for (KestoEngine::Transform* walk = get_transform()->get_parent(); walk != nullptr; walk = walk->get_parent())
    {
        if (walk->GetComponent<dfGUIManager>() != nullptr)
            return nullptr;
        if (auto* control = walk->GetComponent<dfControl>())
            return control;
    }
    return nullptr;
}

dfGUIManager* dfControl::GetManager()
{
    for (KestoEngine::Transform* walk = get_transform(); walk != nullptr; walk = walk->get_parent())
    {
        if (auto* manager = walk->GetComponent<dfGUIManager>())
            return manager;
    }
    return nullptr;
}

bool RectangleContains(Vector3 corner, Vector2 size, Vector2 point)
{
    return point.x >= corner.x && point.x < corner.x + size.x && point.y <= corner.y && point.y > corner.y - size.y;
}

bool dfControl::HitTest(Vector2 point)
{
    return RectangleContains(get_Position(), size, point);
}

// Controls made in code are parented after AddComponent, so the manager is looked for once
// the object has settled, at Start.
void dfControl::Start()
{
    if (warnedNoManager || GetManager() != nullptr)
        return;
    warnedNoManager = true;
    KestoEngine::Debug::LogWarning(
        System::StringMembers::Format(lintra::NewStringUTF8("GUI control \"{0}\" has no dfGUIManager above it: it gets no input"),
                                      get_gameObject()->get_name()),
        this);
}

void dfControl::RaiseClick(dfMouseEventArgs* args)
{
    LINTRA_FRAME_AT(&dfControl::RaiseClick, "dfControl.cs", 260);
    lintra::ClassInfo* controlClass = &lintra::ClassStorage<dfControl>();
    lintra::ClassInfo* argsClass = &lintra::ClassStorage<dfMouseEventArgs>();
    SendGuiMessage(get_gameObject(), "OnClick", controlClass, this, argsClass, args);
    RaiseBoundEvent(this, "Click", controlClass, this, argsClass, args);
}

bool dfControl::get_IsEnabled()
{
    return isEnabled;
}

void dfControl::set_IsEnabled(bool value)
{
    isEnabled = value;
    Invalidate();
}

dfAtlas* dfControl::get_Atlas()
{
    return atlas;
}

void dfControl::set_Atlas(dfAtlas* value)
{
    atlas = value;
    Invalidate();
}

void dfControl::Invalidate()
{
    isControlInvalidated = true;
}

bool dfControl::UpdateRenderData()
{
    LINTRA_FRAME_AT(&dfControl::UpdateRenderData, "dfControl.cs", 400);
    const float opacityNow = CalculateOpacity();
    const int32_t resourceVersion = GetResourceVersion();
    if (renderData != nullptr && !isControlInvalidated && opacityNow == renderedOpacity &&
        resourceVersion == renderedResourceVersion)
        return false;
    if (renderData == nullptr)
    {
        renderData = dfRenderData::New();
        textRenderData = dfRenderData::New();
    }
    renderData->Clear();
    textRenderData->Clear();
    renderedOpacity = opacityNow;
    isControlInvalidated = false;
    OnRebuildRenderData();
    // Building may have asked the font for glyphs and moved the others: take the version after.
    renderedResourceVersion = GetResourceVersion();
    renderVersion += 1;
    return true;
}

dfRenderData* dfControl::GetRenderData()
{
    return renderData;
}

dfRenderData* dfControl::GetTextRenderData()
{
    return textRenderData;
}

int32_t dfControl::get_RenderVersion()
{
    return renderVersion;
}

dfAtlas* dfControl::ResolveAtlas()
{
    if (KestoEngine::Object::op_Implicit(atlas))
        return atlas;
    dfGUIManager* manager = GetManager();
    if (manager != nullptr && KestoEngine::Object::op_Implicit(manager->defaultAtlas))
        return manager->defaultAtlas;
    ReportMissingResource("atlas");
    return nullptr;
}

dfDynamicFont* dfControl::FindFont(dfDynamicFont* own)
{
    if (KestoEngine::Object::op_Implicit(own))
        return own;
    dfGUIManager* manager = GetManager();
    if (manager != nullptr && KestoEngine::Object::op_Implicit(manager->defaultFont))
        return manager->defaultFont;
    return nullptr;
}

dfDynamicFont* dfControl::ResolveFont(dfDynamicFont* own)
{
    dfDynamicFont* found = FindFont(own);
    if (found == nullptr)
        ReportMissingResource("font");
    return found;
}

KestoEngine::Color32 dfControl::ApplyOpacity(KestoEngine::Color32 value)
{
    value.a = static_cast<uint8_t>(static_cast<float>(value.a) * renderedOpacity + 0.5f);
    return value;
}

void dfControl::OnRebuildRenderData()
{
}

int32_t dfControl::GetResourceVersion()
{
    return 0;
}

void dfControl::ReportMissingResource(const char* what)
{
    if (reportedMissingResource)
        return;
    reportedMissingResource = true;
    KestoEngine::Debug::LogError(
        System::StringMembers::Format(lintra::NewStringUTF8("GUI control \"{0}\" has no {1}: it is not drawn"),
                                      get_gameObject()->get_name(), lintra::NewStringUTF8(what)),
        this);
}

dfControl* FindControlOf(KestoEngine::Transform* transform)
{
    for (KestoEngine::Transform* walk = transform; walk != nullptr; walk = walk->get_parent())
    {
        if (auto* control = walk->GetComponent<dfControl>())
            return control;
    }
    return nullptr;
}

void LinkControlClasses()
{
}
