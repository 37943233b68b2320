#pragma once

#include "Kits/Metal/MetalObject.h"

// A class of the framework found by name: allocates a new, retained descriptor.
struct MTLClass
{
    const char* name;
    MTLObject* (*alloc)();
};

// The framework as loaded at run time. Its descriptor classes are found by name, and a lookup
// can fail (an unknown name, or an injected "classNamed:" failure).
class MTLFrameworkBundle final : public MTLObject
{
public:
    const char* className() const override { return "NSBundle"; }
    const MTLClass* classNamed(const char* name) const;
    // Allocates an object of the class when it is the named class; null otherwise.
    template <typename T>
    static T* Alloc(const MTLClass* cls)
    {
        return cls != nullptr ? static_cast<T*>(cls->alloc()) : nullptr;
    }
};

// The framework's path the shell loads.
constexpr const char* kMetalFrameworkPath = "/System/Library/Frameworks/Metal.framework";
// A retained bundle for the framework's path; null for any other path or an injected
// "bundleWithPath:" failure.
MTLFrameworkBundle* MTLLoadFrameworkBundle(const char* path);
