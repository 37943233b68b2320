#pragma once
// The animator module's face to skinned meshes (the engine's IAnimation): bones mapped to the
// avatar skeleton's nodes, the evaluated global pose, bone matrices and the skinning job of
// animators that have no transform hierarchy.

#include "Runtime/Player/ModuleInterfaces.h"

class KinetraAnimation : public IAnimation
{
public:
    const void* GetGlobalSkeletonPose(Object& animator) override;
    bool GetBoneMatrices(Object& animator, const uint16_t* skeletonIndices, int32_t count,
                         Matrix4x4f* outMatrices) override;
    void* (*GetSkinningMatricesJob())(void*) override;
    bool MapBonesToSkeleton(Object& animator, const uint32_t* boneNameHashes, int32_t count,
                            uint16_t* outIndices) override;
};

// Made and published by the animator class's start-up, unpublished and freed by its clean-up.
void InstallKinetraAnimation();
void RemoveKinetraAnimation();
