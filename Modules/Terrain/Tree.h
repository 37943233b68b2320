#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A tree placed as an ordinary scene object (an instance of a tree prefab): just before its mesh
// renderer is drawn it hands the renderer the wind at the tree, turned into the tree's own frame,
// as "_Wind", so that the tree shaders bend it as the terrain bends its planted trees.
class Tree : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 193;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Tree";
    static constexpr bool kIsAbstract = false;

    Tree(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();

    // The game object's renderer sends "OnWillRenderObject" only to components that ask for it.
    int32_t GetSupportedMessages() override { return kSupportsOnWillRenderObject; }
    // The wind at the renderer's bounds into its property block, which holds nothing else.
    void OnWillRenderObject();

private:
    static constexpr int32_t kSupportsOnWillRenderObject = 16;
};
