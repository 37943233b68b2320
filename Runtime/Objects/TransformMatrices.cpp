#include "Runtime/Foundation/Math/MatrixKernels.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>

// Cached world matrices and the transform-type bits of a chain. The cache of a transform is
// valid until a notification clears it; a query walks up only to the nearest cached ancestor.

namespace
{

// OR of the kinds, with the mirrored bit as the parity of the two.
int32_t AccumulateScaleKind(int32_t bits, int32_t kind)
{
    const int32_t parity = (bits ^ kind) & kOddNegativeScaleTransform;
    return ((bits | kind) & ~kOddNegativeScaleTransform) | parity;
}

int32_t DropUniformUnderNonUniform(int32_t bits)
{
    if ((bits & kNonUniformScaleTransform) != 0)
        bits &= ~kUniformScaleTransform;
    return bits;
}

void ClearTranslation(Matrix4x4f& m)
{
    m.Get(0, 3) = 0.0f;
    m.Get(1, 3) = 0.0f;
    m.Get(2, 3) = 0.0f;
}
} // namespace

int32_t CombineTransformType(int32_t bits, const Transform* transform)
{
    if ((bits & kOddNegativeScaleTransform) != 0)
    {
        bits &= ~kOddNegativeScaleTransform;
        for (const Transform* walk = transform; walk != nullptr; walk = walk->GetParent())
            bits = AccumulateScaleKind(bits, walk->GetScaleKind());
    }
    return DropUniformUnderNonUniform(bits);
}

int32_t Transform::GetLocalMatrix(Matrix4x4f& out) const
{
    // Within the tolerance of one the scale counts as exactly one.
    if (m_ScaleKind != kNoScaleTransform)
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        out.SetTR(m_LocalPosition, m_LocalRotation);
    return m_ScaleKind;
}

int32_t Transform::CalculateWorldMatrix(Matrix4x4f& out)
{
    if (m_CacheValid != 0)
    {
        out = m_CachedWorldMatrix;
        return m_CachedTransformType;
    }

    // The chain lives on the stack: no allocation and no recursion for ordinary depths.
    Transform* chain[kMatrixWalkDepth];
    int32_t count = 0;
    Transform* known = nullptr;
    Transform* walk = this;
    while (walk != nullptr)
    {
        if (walk->m_CacheValid != 0)
        {
            known = walk;
            break;
        }
        if (count == kMatrixWalkDepth)
            break;
        chain[count++] = walk;
        walk = walk->GetParent();
    }

    int32_t bits = 0;
    if (known == nullptr && walk != nullptr)
    {
        Matrix4x4f ancestor;
        bits = CalculateWorldMatrixFromChain(walk, ancestor);
        known = walk;
    }

    for (int32_t i = count - 1; i >= 0; --i)
    {
        Transform* x = chain[i];
        Matrix4x4f local;
        const int32_t kind = x->GetLocalMatrix(local);
        if (known != nullptr)
        {
            bits |= kind | known->m_CachedTransformType;
            MultiplyMatrices4x4(&known->m_CachedWorldMatrix, &local, &x->m_CachedWorldMatrix);
        }
        else
        {
            x->m_CachedWorldMatrix = local;
            bits |= kind;
        }
        x->m_CachedTransformType = static_cast<uint8_t>(CombineTransformType(bits, x));
        x->m_CacheValid = 1;
        known = x;
    }
    out = m_CachedWorldMatrix;
    return m_CachedTransformType;
}

int32_t Transform::CalculateWorldMatrixFromChain(Transform* transform, Matrix4x4f& out)
{
    if (transform->m_CacheValid != 0)
    {
        out = transform->m_CachedWorldMatrix;
        return transform->m_CachedTransformType;
    }
    Matrix4x4f matrix;
    int32_t bits = transform->GetLocalMatrix(matrix);
    for (Transform* ancestor = transform->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor->m_CacheValid != 0)
        {
            MultiplyMatrices4x4(&ancestor->m_CachedWorldMatrix, &matrix, &matrix);
            bits |= ancestor->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        bits |= ancestor->GetLocalMatrix(local);
        MultiplyMatrices4x4(&local, &matrix, &matrix);
    }
    // Only this transform is cached; the ancestors passed over are not.
    transform->m_CachedWorldMatrix = matrix;
    transform->m_CachedTransformType = static_cast<uint8_t>(CombineTransformType(bits, transform));
    transform->m_CacheValid = 1;
    out = matrix;
    return bits;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    CalculateWorldMatrix(matrix);
    return matrix;
}

int32_t Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionAndRotation(position, rotation);
    int32_t bits = m_ScaleKind;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
        bits = AccumulateScaleKind(bits, walk->m_ScaleKind);
    return DropUniformUnderNonUniform(bits);
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    matrix.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_ScaleKind != kNoScaleTransform)
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(SafeScaleReciprocal(m_LocalScale.x), SafeScaleReciprocal(m_LocalScale.y),
                                SafeScaleReciprocal(m_LocalScale.z)));
        matrix = scale * matrix;
    }
    if (const Transform* parent = GetParent())
        matrix = matrix * parent->GetWorldToLocalMatrix();
    return matrix;
}

Matrix4x4f Transform::GetWorldRTMatrix() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalRTMatrix() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

int32_t Transform::GetWorldScale4x4(Matrix4x4f& out)
{
    Matrix4x4f world;
    const int32_t type = CalculateWorldMatrix(world);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        out.SetIdentity();
        return type;
    }
    out = GetWorldToLocalRTMatrix() * world;
    ClearTranslation(out);
    return type;
}

int32_t Transform::GetWorldMatrixSplitNonUniformScale(Matrix4x4f& matrix, Matrix4x4f& scale, float& uniformScale) const
{
    int32_t bits = GetLocalMatrix(matrix);
    uniformScale = m_LocalScale.x;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Matrix4x4f local;
        bits = AccumulateScaleKind(bits, ancestor->GetLocalMatrix(local));
        matrix = local * matrix;
        uniformScale *= ancestor->m_LocalScale.x;
    }
    if ((bits & kNonUniformScaleTransform) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        GetPositionAndRotation(position, rotation);
        Matrix4x4f inverseRT;
        inverseRT.SetTRInverse(position, rotation);
        scale = inverseRT * matrix;
        ClearTranslation(scale);
        matrix.SetTR(position, rotation);
        uniformScale = 1.0f;
    }
    else
        scale.SetIdentity();
    return DropUniformUnderNonUniform(bits);
}
