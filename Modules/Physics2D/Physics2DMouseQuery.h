#pragma once

// Gives the mouse messages their 2D channel: the first collider the camera's ray meets in its
// own plane, through the ray intersection with a buffer of one.
void InstallPhysics2DMouseQuery();
