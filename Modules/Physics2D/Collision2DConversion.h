#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

struct ContactRecord2D;

// The managed Collision2D a script's collision message receives, built from the record the
// message carries (its side flag says who receives).
ScriptingObject MakeCollision2D(const ContactRecord2D& record);
// Hands the conversion to the script bridge; the module's scripting step.
void InstallCollision2DConversion();
