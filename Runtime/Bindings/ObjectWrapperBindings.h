#pragma once

// The engine side of object equality as scripts see it
// ("KestoEngine.Object::CompareBaseObjectsInternal"). The other calls of KestoEngine.Object
// (names, hide flags, cloning, destruction, searches) are a family of their own.
void RegisterObjectWrapperBindings();
