#pragma once

// The engine side of KestoEngine.Object's calls on one object: names, hide flags, text form,
// cloning, destruction, the survivors of level loads and the search by type. Equality is
// ObjectWrapperBindings'.
void RegisterObjectBindings();
