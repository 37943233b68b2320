#include "Kits/Metal/MetalPipeline.h"

#include "Kits/Metal/MetalDebugLayer.h"

MTLFunction* MTLLibrary::newFunctionWithName(const std::string& name) const
{
    if (name.empty() || m_Source.find(name + "(") == std::string::npos)
        return nullptr;
    if (MetalShouldFail("newFunctionWithName:"))
        return nullptr;
    return new MTLFunction(name);
}
