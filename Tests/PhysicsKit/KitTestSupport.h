#pragma once

// A kit SDK on a counting allocator and a recording output stream, and descriptions of the
// usual bodies, for the kit's own tests.

#include "Kits/PhysicsKit/NxPhysicsSDK.h"

#include <cstdlib>
#include <string>
#include <vector>

class CountingAllocator final : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, NxMemoryType) override { return malloc(size); }
    void* malloc(size_t size) override
    {
        ++live;
        ++total;
        return std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    void* malloc(size_t size, NxMemoryType) override { return malloc(size); }
    void* realloc(void*, size_t) override { return nullptr; }
    void free(void* memory) override
    {
        if (memory != nullptr)
            --live;
        std::free(memory);
    }

    long live = 0;
    long total = 0;
};

class RecordingStream final : public NxUserOutputStream
{
public:
    void reportError(NxErrorCode code, const char* message, const char*, int) override
    {
        errors.push_back(std::to_string(code) + " " + message);
    }
    NxAssertResponse reportAssertViolation(const char* message, const char*, int) override
    {
        errors.push_back(std::string("assert ") + message);
        return NxAssertResponse::Continue;
    }
    void print(const char*) override {}

    std::vector<std::string> errors;
};

// A fresh SDK when none lives in the process; else the live one, taken once more.
struct KitFixture
{
    KitFixture() { sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream); }
    ~KitFixture()
    {
        for (NxScene* scene : scenes)
            sdk->releaseScene(*scene);
        NxReleasePhysicsSDK(sdk);
    }

    NxScene& MakeScene(NxVec3 gravity = NxVec3{0.0f, -9.81f, 0.0f})
    {
        NxSceneDesc desc;
        desc.gravity = gravity;
        NxScene* scene = sdk->createScene(desc);
        scene->setTiming(1.0f, 8, NxTimeStepMethod::Variable);
        scenes.push_back(scene);
        return *scene;
    }

    static NxShapeDesc Sphere(float radius)
    {
        NxShapeDesc shape;
        shape.type = NxShapeType::Sphere;
        shape.radius = radius;
        return shape;
    }

    static NxShapeDesc Box(NxVec3 halfExtents)
    {
        NxShapeDesc shape;
        shape.type = NxShapeType::Box;
        shape.dimensions = halfExtents;
        return shape;
    }

    // A dynamic actor with the shape at the position, or a static one without a body.
    static NxActor* MakeActor(NxScene& scene, const NxShapeDesc& shape, NxVec3 position, bool dynamic,
                              uint16_t group = 0)
    {
        NxBodyDesc body;
        NxActorDesc actor;
        actor.globalPose.position = position;
        actor.shapes = &shape;
        actor.shapeCount = 1;
        actor.body = dynamic ? &body : nullptr;
        actor.group = group;
        return scene.createActor(actor);
    }

    CountingAllocator allocator;
    RecordingStream stream;
    NxPhysicsSDK* sdk = nullptr;
    std::vector<NxScene*> scenes;
};
