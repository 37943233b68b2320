#pragma once

// The engine side of KestoEngine.RectTransform (the five vectors and the rectangle) and of
// RectTransformUtility's hit test and pixel snapping.
void RegisterRectTransformBindings();
