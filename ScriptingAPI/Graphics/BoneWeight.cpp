#include "ScriptingAPI/Graphics/BoneWeight.h"

#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(BoneWeight, "KestoEngine.dll", "KestoEngine", "BoneWeight", lintra::kClassPublic)
    LINTRA_FIELD(m_Weight0, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Weight1, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Weight2, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Weight3, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BoneIndex0, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BoneIndex1, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BoneIndex2, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BoneIndex3, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

namespace
{
Vector4 BoneWeightsAsVector(const BoneWeight& value)
{
    return Vector4(value.m_Weight0, value.m_Weight1, value.m_Weight2, value.m_Weight3);
}

bool SameBoneIndices(const BoneWeight& a, const BoneWeight& b)
{
    return a.m_BoneIndex0 == b.m_BoneIndex0 && a.m_BoneIndex1 == b.m_BoneIndex1 &&
           a.m_BoneIndex2 == b.m_BoneIndex2 && a.m_BoneIndex3 == b.m_BoneIndex3;
}
} // namespace

void LinkBoneWeightClasses()
{
}

int32_t BoneWeight::GetHashCode() const
{
    return m_BoneIndex0 ^ (m_BoneIndex1 << 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^
           (FloatHash(m_Weight0) << 5) ^ (FloatHash(m_Weight1) << 4) ^ (FloatHash(m_Weight2) >> 4) ^
           (FloatHash(m_Weight3) >> 3);
}

bool BoneWeight::Equals(const lintra::Object* other) const
{
    BoneWeight value;
    return TryUnbox(other, value) && ExactlyEquals(value);
}

bool BoneWeight::ExactlyEquals(const BoneWeight& other) const
{
    return SameBoneIndices(*this, other) && BoneWeightsAsVector(*this).ExactlyEquals(BoneWeightsAsVector(other));
}

bool operator==(const BoneWeight& a, const BoneWeight& b)
{
    return SameBoneIndices(a, b) && BoneWeightsAsVector(a) == BoneWeightsAsVector(b);
}
} // namespace KestoEngine
