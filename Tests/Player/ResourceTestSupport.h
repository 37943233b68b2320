#pragma once

// Shared by the resource and unloading tests: a script manager over the test classes, a
// stand-in material that holds a texture, objects tracked by ID (a collection may delete
// them), a capture of log reports, and isolation from objects other tests left behind.
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraObject.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace resourcetest
{
struct Texture : KestoEngine::Object
{
    LINTRA_OBJECT(Texture, KestoEngine::Object)
};
struct Texture2D : Texture
{
    LINTRA_OBJECT(Texture2D, Texture)
};
struct Material : KestoEngine::Object
{
    LINTRA_OBJECT(Material, KestoEngine::Object)
};
struct Font : KestoEngine::Object
{
    LINTRA_OBJECT(Font, KestoEngine::Object)
};
struct GameObject : KestoEngine::Object
{
    LINTRA_OBJECT(GameObject, KestoEngine::Object)
};
struct Transform : KestoEngine::Component
{
    LINTRA_OBJECT(Transform, KestoEngine::Component)
};
struct Renderer : KestoEngine::Component
{
    LINTRA_OBJECT(Renderer, KestoEngine::Component)
};
// A managed object that holds engine objects in an instance field and a static field.
struct AssetHolder : lintra::Object
{
    LINTRA_OBJECT(AssetHolder, lintra::Object)
    lintra::Object* held;
    static lintra::Object* s_Held;
};
// A script whose field holds an asset and which counts its OnDisable calls.
struct HoldingScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(HoldingScript, KestoEngine::MonoBehaviour)
    lintra::Object* held;
    static int32_t s_Disabled;
    void OnDisable() { ++s_Disabled; }
};
} // namespace resourcetest

// A material as far as the collector sees it: class ID 21 and one reference to a texture.
class ResourceTestMaterial : public Object
{
public:
    ResourceTestMaterial(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassID() const override { return 21; }
    void VirtualTransferRemap(PPtrRemapper& transfer) override { transfer.Transfer(m_Texture, "m_Texture"); }

    PPtr<Object> m_Texture;
};

struct CapturedLog
{
    std::string message;
    int mode;
};

// Collects log reports while it lives.
class ResourceLogCapture
{
public:
    ResourceLogCapture();
    ~ResourceLogCapture();
    ResourceLogCapture(const ResourceLogCapture&) = delete;
    ResourceLogCapture& operator=(const ResourceLogCapture&) = delete;
    const std::vector<CapturedLog>& Reports() const;
    int Count(const std::string& text) const;
};

// The managed runtime and a script manager over "KestoEngine.dll" and "Assembly-CSharp.dll".
void EnsureResourceScriptManager();
ScriptingClass ResourceTestClass(const char* ns, const char* name);
ScriptingObject ResourceTestType(const char* ns, const char* name);

class ResourceObjectsTest : public ::testing::Test
{
protected:
    // Every object that exists before the test is kept from collections (hide flag 4).
    void SetUp() override;
    void TearDown() override;

    // A registered object of the class, persistent as assets are when asked.
    Object* Make(int32_t classID, bool persistent = true, int32_t instanceID = 0);
    ResourceTestMaterial* MakeMaterial(Object* texture, bool persistent = true, int32_t instanceID = 0);
    // An active game object with a transform; not persistent.
    class GameObject* MakeGameObject(const char* name);
    void Track(Object* object) { m_Made.push_back(object->GetInstanceID()); }
    static bool Exists(int32_t instanceID);

private:
    std::vector<int32_t> m_Made;
    std::vector<std::pair<int32_t, int32_t>> m_Protected;
};

struct RaisedScriptException
{
    std::string className;
    std::string message;
};

// Runs an internal call's body up to the managed caller's frame; an empty class name when
// nothing was raised.
RaisedScriptException DescribeScriptException(lintra::Object* exception);

template <class Function>
RaisedScriptException CatchScriptRaise(Function&& function)
{
    try
    {
        function();
    }
    catch (lintra::ManagedException& thrown)
    {
        return DescribeScriptException(thrown.Get());
    }
    return {};
}
