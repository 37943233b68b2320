#include "Game/Reversi/TextAssetSource.h"

namespace
{
TextAssetSource s_Source = nullptr;
}

void SetTextAssetSource(TextAssetSource source)
{
    s_Source = source;
}

lintra::String* LoadTextAsset(lintra::String* path)
{
    return s_Source != nullptr ? s_Source(path) : nullptr;
}
