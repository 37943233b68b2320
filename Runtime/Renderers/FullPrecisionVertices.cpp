#include "Runtime/Renderers/FullPrecisionVertices.h"

const VertexData& FullPrecisionVertices(const VertexData& source, VertexData& scratch)
{
    if (source.GetDataPtr() == nullptr || source.HasChannelFormats(FullPrecisionFormats))
        return source;
    scratch.ChangeLayout(source.GetVertexCount(), source.GetChannelMask(), SingleStreamLayout, FullPrecisionFormats);
    CopyVertexChannels(source.GetVertexCount(), source.GetChannelMask(), source.GetStreams(), source.GetChannels(),
                       source.GetDataPtr(), scratch.GetStreams(), scratch.GetChannels(), scratch.GetDataPtr());
    return scratch;
}
