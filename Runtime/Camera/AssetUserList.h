#pragma once

// Users of an asset (a mesh or a sprite) linked into its list; each owns its node. The asset
// tells them when its data change and when it is cleaned up.

class Object;

// What a user of an asset is told.
class AssetUser
{
public:
    virtual void OnAssetDataChanged() = 0;
    virtual void OnAssetCleanedUp() = 0;

protected:
    ~AssetUser() = default;
};

// A node of a circular doubly linked list; a lone node is its own neighbour. The list head is
// a node with no owner.
template <class Owner>
struct UserListNode
{
    UserListNode* previous = this;
    UserListNode* next = this;
    Owner* owner = nullptr;

    UserListNode() = default;
    explicit UserListNode(Owner* user) : owner(user) {}
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;
    ~UserListNode() { Unlink(); }

    bool IsLinked() const { return next != this; }
    // Links this node in right after the head: the front of the list.
    void InsertAfter(UserListNode& head)
    {
        Unlink();
        previous = &head;
        next = head.next;
        head.next->previous = this;
        head.next = this;
    }
    void Unlink()
    {
        previous->next = next;
        next->previous = previous;
        previous = next = this;
    }
};

using AssetUserNode = UserListNode<AssetUser>;

// Kind 0: the asset is cleaned up; kind 1: its data changed; other kinds tell nobody.
enum class AssetNotification
{
    CleanedUp = 0,
    DataChanged = 1,
};

void NotifyAssetUsers(AssetUserNode& list, AssetNotification kind);
