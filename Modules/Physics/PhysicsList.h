#pragma once

// An intrusive doubly linked list: the owner embeds the node, so linking and unlinking never
// allocate (the fixed step walks these every frame).
struct PhysicsListNode
{
    PhysicsListNode* prev = nullptr;
    PhysicsListNode* next = nullptr;

    bool IsLinked() const { return next != nullptr; }
    void Unlink()
    {
        if (!IsLinked())
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};

class PhysicsList
{
public:
    PhysicsList() { m_Root.prev = m_Root.next = &m_Root; }
    PhysicsList(const PhysicsList&) = delete;
    PhysicsList& operator=(const PhysicsList&) = delete;
    ~PhysicsList()
    {
        while (!IsEmpty())
            m_Root.next->Unlink();
    }

    bool IsEmpty() const { return m_Root.next == &m_Root; }
    // Unlinks the node from any list first.
    void PushFront(PhysicsListNode& node) { InsertAfter(m_Root, node); }
    void PushBack(PhysicsListNode& node) { InsertAfter(*m_Root.prev, node); }

    // Calls f on every node in order; f may unlink the node it is given.
    template <class Function>
    void ForEach(Function&& f)
    {
        for (PhysicsListNode* node = m_Root.next; node != &m_Root;)
        {
            PhysicsListNode* next = node->next;
            f(*node);
            node = next;
        }
    }

private:
    static void InsertAfter(PhysicsListNode& position, PhysicsListNode& node)
    {
        node.Unlink();
        node.prev = &position;
        node.next = position.next;
        position.next->prev = &node;
        position.next = &node;
    }

    PhysicsListNode m_Root;
};
