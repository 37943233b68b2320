#pragma once

// What culling one camera produces for its rendering. Camera culling fills it; until then a
// camera's pass hands an empty record from the cull to the render step.
struct CullResults
{
};
