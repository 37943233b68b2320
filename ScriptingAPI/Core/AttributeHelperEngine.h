#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// How the engine reads the class attributes that govern adding script components. Each method
// walks a script class and its bases up to (not including) MonoBehaviour and asks every class
// only about its own attributes.
namespace KestoEngine
{
struct AttributeHelperEngine : lintra::Object
{
    LINTRA_OBJECT(AttributeHelperEngine, lintra::Object)
    // The component classes the class requires, or null when none. A class derived directly
    // from MonoBehaviour with a single RequireComponent answers its three slots, nulls
    // included; otherwise only the non-null types, nearest class first.
    static lintra::ArrayOf<lintra::Type*>* GetRequiredComponents(lintra::Type* klass);
    // The most basic class of the chain that forbids a second component of its kind; null
    // when none does.
    static lintra::Type* GetParentTypeDisallowingMultipleInclusion(lintra::Type* type);
    // Whether the class or one of its bases runs in edit mode.
    static bool CheckIsEditorScript(lintra::Type* klass);
};

void LinkAttributeHelperEngineClasses();
} // namespace KestoEngine
