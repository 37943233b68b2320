#include "Modules/Animator/Kinetra/ControllerConstant.h"

namespace kinetra
{
ControllerConstant* CreateControllerConstant(memory::Allocator& allocator)
{
    return ConstructInBlob<ControllerConstant>(allocator);
}

LayerConstant* CreateDefaultLayerConstant(memory::Allocator& allocator)
{
    return ConstructInBlob<LayerConstant>(allocator);
}

StateConstant* CreateDefaultStateConstant(memory::Allocator& allocator)
{
    return ConstructInBlob<StateConstant>(allocator);
}

BlendTreeNodeConstant* CreateDefaultBlendTreeNodeConstant(memory::Allocator& allocator)
{
    return ConstructInBlob<BlendTreeNodeConstant>(allocator);
}
} // namespace kinetra
