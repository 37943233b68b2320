#pragma once
// The sample scene's cloth: "Flag", a small checkered cloth flag at the right edge of the view,
// hung by its left edge from "Flag Pole" (a thin box collider), blown by a steady wind with a
// random flutter, and drawn by its cloth renderer with the scene's diffuse material.
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/ClothRenderer.h"
#include "Modules/Physics/InteractiveCloth.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <memory>
#include <vector>

inline constexpr int32_t kSampleClothFirstID = -127001;
inline constexpr int32_t kSampleClothFirstPathID = 127000;
// The top of the pole; the flag hangs from it down and to the right.
inline const Vector3f kSampleFlagTop(4.85f, 2.7f, -4.0f);
inline constexpr int kSampleFlagColumns = 6;
inline constexpr int kSampleFlagRows = 4;
inline constexpr float kSampleFlagWidth = 0.6f;
inline constexpr float kSampleFlagHeight = 0.4f;

// The flag's grid in its own space: x to the right from the pole, y down from the top, facing -z.
inline MeshGeometry SampleFlagGeometry()
{
    MeshGeometry geometry;
    geometry.subMeshes.emplace_back();
    for (int row = 0; row <= kSampleFlagRows; ++row)
        for (int column = 0; column <= kSampleFlagColumns; ++column)
        {
            const float u = static_cast<float>(column) / kSampleFlagColumns;
            const float v = static_cast<float>(row) / kSampleFlagRows;
            geometry.positions.push_back(Vector3f(u * kSampleFlagWidth, -v * kSampleFlagHeight, 0.0f));
            geometry.normals.push_back(Vector3f(0.0f, 0.0f, -1.0f));
            geometry.uv.push_back(Vector2f(u * 2.0f, v));
            geometry.colors.push_back(ColorRGBA(255, 255, 255));
        }
    const auto index = [](int column, int row) { return static_cast<uint16_t>(row * (kSampleFlagColumns + 1) + column); };
    for (int row = 0; row < kSampleFlagRows; ++row)
        for (int column = 0; column < kSampleFlagColumns; ++column)
            geometry.subMeshes[0].insert(geometry.subMeshes[0].end(),
                                         {index(column, row), index(column + 1, row), index(column, row + 1),
                                          index(column + 1, row), index(column + 1, row + 1), index(column, row + 1)});
    return geometry;
}

inline void AddSampleClothFlag(SerializedFileWriter& writer, const Material* material,
                               std::vector<std::unique_ptr<Object>>& made)
{
    int32_t id = kSampleClothFirstID;
    int32_t pathID = kSampleClothFirstPathID;
    const auto add = [&](Object& object) {
        object.SetInstanceID(id);
        id -= 2;
        object.SetPersistent(true);
        writer.AddObject(pathID++, object);
    };
    auto mesh = std::make_unique<Mesh>(kMemBaseObject, ObjectCreationMode::Default);
    AssignMeshGeometry(*mesh, SampleFlagGeometry());
    mesh->SetName("Sample Flag");
    add(*mesh);

    auto pole = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    auto poleTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    auto poleBox = std::make_unique<BoxCollider>(kMemBaseObject, ObjectCreationMode::Default);
    pole->SetName("Flag Pole");
    pole->AddComponentEntry(poleTransform.get());
    pole->AddComponentEntry(poleBox.get());
    poleTransform->Reset();
    poleTransform->SetLocalPosition(kSampleFlagTop - Vector3f(0.0f, kSampleFlagHeight * 0.5f, 0.0f));
    poleBox->Reset();
    poleBox->SetSize(Vector3f(0.04f, kSampleFlagHeight + 0.1f, 0.04f));
    for (Object* object : {static_cast<Object*>(pole.get()), static_cast<Object*>(poleTransform.get()),
                           static_cast<Object*>(poleBox.get())})
        add(*object);
    pole->SetActive(true);

    auto flag = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    auto flagTransform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
    auto cloth = std::make_unique<InteractiveCloth>(kMemBaseObject, ObjectCreationMode::Default);
    auto renderer = std::make_unique<ClothRenderer>(kMemBaseObject, ObjectCreationMode::Default);
    flag->SetName("Flag");
    flag->AddComponentEntry(flagTransform.get());
    flag->AddComponentEntry(cloth.get());
    flag->AddComponentEntry(renderer.get());
    flagTransform->Reset();
    flagTransform->SetLocalPosition(kSampleFlagTop);
    cloth->Reset();
    cloth->SetMesh(PPtr<Mesh>(mesh.get()));
    cloth->SetThickness(0.05f);
    cloth->SetBendingStiffness(0.5f);
    cloth->SetDamping(0.1f);
    cloth->SetExternalAcceleration(Vector3f(7.0f, 0.0f, 1.5f));
    cloth->SetRandomAcceleration(Vector3f(4.0f, 2.0f, 6.0f));
    cloth->GetAttachedColliders().push_back({PPtr<Collider>(poleBox.get()), false, false});
    renderer->Reset();
    if (material != nullptr)
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterialPPtr(0, PPtr<Material>(material));
    }
    for (Object* object : {static_cast<Object*>(flag.get()), static_cast<Object*>(flagTransform.get()),
                           static_cast<Object*>(cloth.get()), static_cast<Object*>(renderer.get())})
        add(*object);
    flag->SetActive(true);
    made.push_back(std::move(mesh));
    made.push_back(std::move(pole));
    made.push_back(std::move(poleTransform));
    made.push_back(std::move(poleBox));
    made.push_back(std::move(flag));
    made.push_back(std::move(flagTransform));
    made.push_back(std::move(cloth));
    made.push_back(std::move(renderer));
}
