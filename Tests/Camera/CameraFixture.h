#pragma once
// Cameras on active game objects with transforms, a fresh registry per test, and a trace of the
// registry's walk through the frame hooks (each rendered camera's game object name).
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A light of the type on a game object of its own, awakened, placed at `position` and turned by
// `eulerDegrees` (a light shines along its +z), then active; `configure` sets it up before it
// awakens.
inline Light* MakeLightObject(MadeObjects& made, const char* name, int32_t type, const Vector3f& position,
                              const Vector3f& eulerDegrees, const std::function<void(Light&)>& configure)
{
    GameObject* gameObject = made.Make<GameObject>();
    gameObject->SetName(name);
    Transform* transform = made.Make<Transform>();
    Light* light = made.Make<Light>();
    light->SetType(type);
    if (configure)
        configure(*light);
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(light);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    light->Awaken(AwakeMode::LoadedOnDemand);
    transform->SetPosition(position);
    transform->SetLocalEulerAngles(eulerDegrees);
    gameObject->SetActive(true);
    return light;
}

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroyCameraRegistry();
        CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
        Trace().clear();
        DuringRender() = nullptr;
        GetCameraFrameHooks().renderCamera = [](Camera& camera, CullResults&, int32_t) {
            Trace().push_back(camera.GetName());
            if (DuringRender())
                DuringRender()(camera);
        };
    }

    void TearDown() override
    {
        GetCameraFrameHooks() = CameraFrameHooks();
        m_Made.DeleteAll();
        DestroyCameraRegistry();
        CreateCameraRegistry();
    }

    // A camera named `name` on its own game object; `configure` runs before it becomes active.
    Camera* MakeCamera(const char* name, float depth, bool active = true,
                       const std::function<void(Camera&)>& configure = nullptr)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = m_Made.Make<Transform>();
        Camera* camera = m_Made.Make<Camera>();
        camera->SetDepth(depth);
        if (configure)
            configure(*camera);
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        camera->Awaken(AwakeMode::LoadedOnDemand);
        if (active)
            gameObject->SetActive(true);
        return camera;
    }

    // A render texture object, enough for a target to resolve.
    Object* MakeRenderTexture()
    {
        Object* texture = ClassRegistry::CreateObject(RenderTextureReference::kClassID, 0, kMemBaseObject,
                                                      ObjectCreationMode::Default);
        m_Made.Adopt(texture);
        return texture;
    }

    static std::vector<std::string> Names(const std::vector<int32_t>& ids)
    {
        std::vector<std::string> names;
        for (int32_t id : ids)
        {
            Object* object = FindObjectByInstanceID(id);
            names.push_back(object != nullptr ? object->GetName() : std::string("missing"));
        }
        return names;
    }

    // One frame of the player's camera pass, returning the cameras rendered.
    static std::vector<std::string> RenderFrame()
    {
        Trace().clear();
        GetCameraRegistry().RenderTextureTargetCameras();
        GetCameraRegistry().RenderScreenCameras();
        return Trace();
    }

    static std::vector<std::string>& Trace()
    {
        static std::vector<std::string> trace;
        return trace;
    }
    // What a script callback would do while the camera renders.
    static std::function<void(Camera&)>& DuringRender()
    {
        static std::function<void(Camera&)> action;
        return action;
    }

    MadeObjects m_Made;
};
