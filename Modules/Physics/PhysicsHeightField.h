#pragma once

class NxHeightField;

// What the module hands out for a height field: the kit's field, which height-field shapes stand
// on.
struct PhysicsHeightField
{
    NxHeightField* heightField = nullptr;
};
