// libFuzzer driver for the occlusion kit's loader: any bytes loaded as occlusion data must give
// a status without reading past the block; usable data must answer a query, the occlusion
// buffer's box tests and the shadow-caster query within its tables, and give its bytes back.

#include "Kits/Occlusion/OcclusionData.h"
#include "Kits/Occlusion/OcclusionQuery.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace occlusion;
    const Data* loaded = LoadData(data, size);
    if (loaded == nullptr)
        return 0;
    if (GetByteSize(loaded) != size || std::memcmp(GetBytes(loaded), data, size) != 0)
        __builtin_trap();
    const int32_t objects = GetObjectCount(loaded);
    const int32_t gates = GetGateCount(loaded);
    if (GetStatus(loaded) != kStatusUsable && (objects != 0 || gates != 0))
        __builtin_trap();
    for (int32_t i = 0; i < objects; ++i)
        GetObjectUserIndex(loaded, i);

    auto block = std::make_unique<std::max_align_t[]>(kQueryBlockSize / sizeof(std::max_align_t));
    auto bufferBlock = std::make_unique<std::max_align_t[]>(kOcclusionBufferSize / sizeof(std::max_align_t));
    Query* query = Query::Construct(block.get(), kQueryBlockSize, loaded);
    std::vector<uint32_t> states((GetGateStateSize(loaded) + 3) / 4, 0u);
    for (int32_t g = 0; g < gates; g += 2)
        SetGateState(states.data(), g, true);
    query->SetGateStates(states.data());
    std::vector<int32_t> objectStorage(static_cast<size_t>(objects) + 1);
    std::vector<int32_t> areaStorage(static_cast<size_t>(query->GetAreaListLength()));
    IndexList objectList;
    objectList.Bind(objectStorage.data(), static_cast<int32_t>(objectStorage.size()));
    IndexList areaList;
    areaList.Bind(areaStorage.data(), static_cast<int32_t>(areaStorage.size()));
    Visibility visibility(&objectList, bufferBlock.get(), kOcclusionBufferSize);
    visibility.SetAreaList(&areaList);

    float worldToClip[16] = {};
    worldToClip[0] = worldToClip[5] = worldToClip[10] = 0.01f;
    worldToClip[15] = 1.0f;
    const float position[3] = {0.0f, 0.0f, 0.0f};
    CameraDescriptor camera;
    camera.Init();
    camera.SetCamera(worldToClip, position, 0, 0);
    const int32_t status = query->QueryVisibility(2, visibility, camera);
    if ((status == kQueryStatusOK) != (GetStatus(loaded) == kStatusUsable))
        __builtin_trap();
    for (int32_t i = 0; i < objectList.size; ++i)
    {
        if (objectList.indices[i] < 0 || objectList.indices[i] >= objects)
            __builtin_trap();
    }
    const float min[3] = {-1.0f, -1.0f, -1.0f};
    const float max[3] = {1.0f, 1.0f, 1.0f};
    visibility.GetBuffer()->IsBoxVisible(min, max, 0);

    std::vector<uint8_t> work(kShadowWorkAreaSize);
    const Box boxes[1] = {{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}};
    std::vector<int32_t> staticStorage(static_cast<size_t>(objects) + 1);
    int32_t dynamicStorage[1];
    IndexList staticCasters;
    staticCasters.Bind(staticStorage.data(), static_cast<int32_t>(staticStorage.size()));
    IndexList dynamicCasters;
    dynamicCasters.Bind(dynamicStorage, 1);
    const float towardsLight[3] = {0.0f, 1.0f, 0.0f};
    const int32_t visibleDynamic[1] = {0};
    QueryShadowCasters(work.data(), work.size(), loaded, visibility, towardsLight, boxes, 1, visibleDynamic, 1,
                       staticCasters, dynamicCasters);
    Query::Destroy(query);
    ReleaseData(loaded);
    return 0;
}
