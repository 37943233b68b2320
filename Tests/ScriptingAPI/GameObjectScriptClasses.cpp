#include "Tests/ScriptingAPI/GameObjectScriptClasses.h"

#include "Kits/ClassLibrary/System/String.h"

// clang-format off
LINTRA_CLASS(Marker, "Assembly-CSharp.dll", "", "Marker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(value, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(Receiver, "Assembly-CSharp.dll", "", "Receiver", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(pings, lintra::kFieldPublic)
    LINTRA_FIELD(lastValue, lintra::kFieldPublic)
    LINTRA_METHOD(Ping, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(Spawner, "Assembly-CSharp.dll", "", "Spawner", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(crate, lintra::kFieldPublic)
    LINTRA_FIELD(copy, lintra::kFieldPublic)
    LINTRA_FIELD(copyID, lintra::kFieldPublic)
    LINTRA_FIELD(foundCrate, lintra::kFieldPublic)
    LINTRA_FIELD(markerFound, lintra::kFieldPublic)
    LINTRA_FIELD(copyDiffers, lintra::kFieldPublic)
    LINTRA_FIELD(copyGoneAfterDestroy, lintra::kFieldPublic)
    LINTRA_FIELD(copyName, lintra::kFieldPublic)
    LINTRA_FIELD(copyPosition, lintra::kFieldPublic)
    LINTRA_METHOD(Run, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void Receiver::Ping(lintra::Object* value)
{
    ++pings;
    lastValue = value;
}

void Spawner::Run()
{
    using namespace KestoEngine;
    using KestoEngine::GameObject;
    // var crate = new GameObject("Crate"); crate.AddComponent<Marker>().value = 7;
    crate = lintra::New<GameObject>(&lintra::ClassStorage<GameObject>());
    crate->ctor(System::StringMembers::FromUTF8("Crate"));
    crate->AddComponent<Marker>()->value = 7;
    crate->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));

    foundCrate = Object::op_Equality(GameObject::Find(System::StringMembers::FromUTF8("Crate")), crate);
    Marker* marker = crate->GetComponent<Marker>();
    markerFound = Object::op_Implicit(marker) && marker->value == 7 &&
                  Object::op_Equality(marker->get_transform(), crate->get_transform());

    copy = lintra::Cast<GameObject>(Object::Instantiate(crate, Vector3(4.0f, 5.0f, 6.0f), Quaternion::get_identity()));
    copyID = copy->GetInstanceID();
    copyName = copy->get_name();
    copyPosition = copy->get_transform()->get_position();
    copyDiffers = Object::op_Inequality(copy, crate) && Object::op_Implicit(copy->GetComponent<Marker>());

    Object::DestroyImmediate(copy);
    copyGoneAfterDestroy = Object::op_Equality(copy, nullptr);
}

float Spawner::ReadPositions(KestoEngine::Transform* transform, int32_t count)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        sum += transform->get_position().x;
    return sum;
}
