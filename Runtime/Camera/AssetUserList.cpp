#include "Runtime/Camera/AssetUserList.h"

void NotifyAssetUsers(AssetUserNode& list, AssetNotification kind)
{
    for (AssetUserNode* node = list.next; node != &list;)
    {
        // A user may unlink itself when told.
        AssetUserNode* following = node->next;
        if (node->owner != nullptr)
        {
            if (kind == AssetNotification::CleanedUp)
                node->owner->OnAssetCleanedUp();
            else
                node->owner->OnAssetDataChanged();
        }
        node = following;
    }
}
