#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"

struct TextureUnitStateGLES;

// The per-object matrices the draw-time set-up derives from the device's transforms.

// The matrix with its upper 3 x 3 multiplied by the built-in scale's w when the world
// transform has uniform scale (scale kind 1), so that normals need no renormalising; the
// matrix itself otherwise.
Matrix4x4f ScaleFreeMatrix(const Matrix4x4f& matrix, int scaleKind, float scaleW);

// The transposed affine inverse (the transform of normals).
Matrix4x4f InverseTransposeAffine(const Matrix4x4f& matrix);

// The upper-left 3 x 3, column-major.
void UpperLeft3x3(const Matrix4x4f& matrix, float out[9]);

// The texture matrix a unit sends: identity beyond the pass's units; by texgen mode the
// unit's matrix times the model-view (eye linear), the model-view normalised by the world's
// first column without translation (cube reflection and cube normal), or the unit's own
// matrix. An unknown mode is reported ("Unknown TexGen mode %d") and gets the identity.
Matrix4x4f TextureMatrixForUnit(const TextureUnitStateGLES& unit, bool unitActive, const Matrix4x4f& modelView,
                                const Matrix4x4f& world);
