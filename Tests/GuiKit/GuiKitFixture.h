#pragma once
// A GUI as the game's scenes hold it, built in code: "UI Root" with its dfGUIManager at the
// origin (640 x 960 unless a test changes it), controls under it, and a script that records the
// GUI events it receives. Every object a test makes is destroyed after it.
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What reaches the recorders, in order: "<object>: <what>".
std::vector<std::string>& GuiEvents();

// Receives the mouse events by message and the bound calls.
struct GuiEventRecorder : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GuiEventRecorder, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfControl*, lastControl)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfMouseEventArgs*, lastArgs)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseDown, dfControl* control, dfMouseEventArgs* args)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnMouseUp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnClick, dfControl* control, dfMouseEventArgs* args)
    // Bound: one overload with the click's arguments, one without.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Handle, dfControl* control, dfMouseEventArgs* args)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Handle)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Plain)

    void Record(const char* what);
};

class GuiKitTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    KestoEngine::GameObject* NewObject(const char* name, KestoEngine::GameObject* parent = nullptr);
    // "UI Root" with its manager.
    dfGUIManager* NewManager(const char* name = "UI Root");
    // A control of class T on a new object under `parent`, at a relative position and size.
    template <class T>
    T* NewControl(const char* name, KestoEngine::GameObject* parent, KestoEngine::Vector2 relative,
                  KestoEngine::Vector2 size)
    {
        KestoEngine::GameObject* object = NewObject(name, parent);
        T* control = object->AddComponent<T>();
        control->set_Size(size);
        control->set_RelativePosition(KestoEngine::Vector3(relative.x, relative.y, 0.0f));
        return control;
    }
    // A binding on the source's object from its event to the target's component method.
    dfEventBinding* Bind(KestoEngine::Component* source, const char* eventName, KestoEngine::GameObject* target,
                         const char* component, const char* method);
    void Remember(KestoEngine::Object* object);

private:
    std::vector<int32_t> m_Made;
};

lintra::String* GuiText(const char* text);
std::string GuiUtf8(lintra::String* text);
