#pragma once

class Entity;

// How the pointers of a copied game find their copies. Whatever the game points at
// between steps is a hero or an item in a hero's slot, so a short table suffices.
class EntityLinks {
public:
    static constexpr int kMaxLinks = 16;

    void add(const Entity* from, Entity* to) {
        if (count < kMaxLinks) links[count++] = Link{from, to};
    }
    // The copy of `from`, or null when it has none.
    Entity* find(const Entity* from) const {
        for (int i = 0; i < count; ++i)
            if (links[i].from == from) return links[i].to;
        return nullptr;
    }
    template <class T>
    T* operator()(T* from) const {
        return from ? static_cast<T*>(find(from)) : nullptr;
    }

private:
    struct Link {
        const Entity* from;
        Entity* to;
    };
    Link links[kMaxLinks];
    int count = 0;
};
