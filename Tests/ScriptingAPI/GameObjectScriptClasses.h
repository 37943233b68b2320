#pragma once
// Translated game scripts ("Assembly-CSharp.dll") that use the managed object model.
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

// A script that only marks a game object.
struct Marker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Marker, KestoEngine::MonoBehaviour)
    int32_t value;
};

// Counts the Ping messages it receives.
struct Receiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Receiver, KestoEngine::MonoBehaviour)
    int32_t pings;
    lintra::Object* lastValue;
    void Ping(lintra::Object* value);
};

// Builds, finds, compares, copies and destroys a small scene, recording what it saw.
struct Spawner : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Spawner, KestoEngine::MonoBehaviour)
    KestoEngine::GameObject* crate;
    KestoEngine::GameObject* copy;
    int32_t copyID;
    bool foundCrate;
    bool markerFound;
    bool copyDiffers;
    bool copyGoneAfterDestroy;
    lintra::String* copyName;
    KestoEngine::Vector3 copyPosition;

    void Run();
    // Reads the transform's position `count` times; answers the sum of the x values.
    float ReadPositions(KestoEngine::Transform* transform, int32_t count);
};
