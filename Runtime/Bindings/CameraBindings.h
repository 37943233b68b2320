#pragma once

// The engine side of KestoEngine.Camera (viewing values, matrices, point conversions, the main
// camera and the list of cameras), Graphics.DrawTexture, GeometryUtility's planes and the
// player's inert Gizmos.
void RegisterCameraBindings();
