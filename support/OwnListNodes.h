#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// Where a cursor list's item nodes come from. They are cut from blocks that
// grow with the list (the first holds 8 nodes, each next one twice as many,
// up to 1 024), a node given back is used again, and the blocks are freed
// together when the list has emptied. A list of a hundred thousand entries
// then costs the nodes' own size and a few dozen allocations, instead of an
// allocation and the allocator's bookkeeping per node, and emptying it frees
// everything at once rather than one node at a time.
template <class Node>
class OwnListNodes {
public:
    OwnListNodes() = default;
    OwnListNodes(const OwnListNodes&) = delete;
    OwnListNodes& operator=(const OwnListNodes&) = delete;

    // A node with all its fields null, as a new node has them. Running out of
    // memory throws std::bad_alloc, as new does.
    Node* make() {
        Node* node;
        if (spare_) {
            node = spare_;
            spare_ = spare_->right;
        } else {
            if (used_ == size_) grow();
            node = &blocks_.back()[used_++];
        }
        *node = Node{};
        return node;
    }

    // Takes back a node that is no longer linked; its right link holds the
    // spare nodes' chain meanwhile.
    void release(Node* node) {
        node->right = spare_;
        spare_ = node;
    }

    // Frees every block; only when no node made here is still linked.
    void clear() {
        blocks_.clear();
        spare_ = nullptr;
        used_ = size_ = 0;
    }

private:
    void grow() {
        const std::size_t size = size_ == 0 ? 8 : size_ < 1024 ? size_ * 2 : 1024;
        blocks_.push_back(std::make_unique_for_overwrite<Node[]>(size));
        size_ = size;
        used_ = 0;
    }

    std::vector<std::unique_ptr<Node[]>> blocks_;
    Node* spare_ = nullptr;
    std::size_t used_ = 0;   // nodes handed out of the last block
    std::size_t size_ = 0;   // nodes in the last block
};
