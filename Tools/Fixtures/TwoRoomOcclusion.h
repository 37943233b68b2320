#pragma once
// Occlusion data of two rooms along z joined by one gate, written with the kit's writer: room 0
// from z -20 to 10 (where the sample's main camera stands), room 1 from 10 to 40. Object 0 lies
// in room 0, object 1 in room 1; their user indices are 0 and 1, the gate's is the object list's
// length (the first portal). Shared by the sample scene, the data tool and its fuzz seeds.
#include "Kits/Occlusion/OcclusionDataWriter.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> WriteTwoRoomOcclusion(int32_t objectListLength = 2)
{
    occlusion::DataWriter writer;
    writer.AddArea(occlusion::Box{{-30.0f, -30.0f, -20.0f}, {30.0f, 30.0f, 10.0f}});
    writer.AddArea(occlusion::Box{{-30.0f, -30.0f, 10.0f}, {30.0f, 30.0f, 40.0f}});
    writer.AddObject(occlusion::Box{{-0.5f, 0.5f, 4.5f}, {0.5f, 1.5f, 5.5f}}, 0);
    writer.AddObject(occlusion::Box{{-0.5f, 0.5f, 24.5f}, {0.5f, 1.5f, 25.5f}}, 1);
    writer.AddGate(occlusion::Box{{-2.0f, -2.0f, 9.5f}, {2.0f, 2.0f, 10.5f}}, 0, 1, objectListLength);
    return writer.Write();
}
