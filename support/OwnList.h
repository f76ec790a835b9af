#pragma once
#include "Alert.h"
#include "OwnListNodes.h"
// A doubly linked list of pointers with one built-in cursor. The cursor stands
// on an item, off left (before the first item) or off right (after the last).
// All access goes through the cursor.
//
// The list never creates, copies or deletes the items; whoever inserts one
// keeps the responsibility for it, and destroying the list frees its nodes
// only.
//
// Walking a list:
//
//     for (list.tofirst(); !list.offright(); list.toright())
//         use(list.item());
//
// Emptying one: repeat tofirst() and remove() while count() is not 0. There
// is no index: reaching the n-th item walks n nodes from the first.
//
// Misuse is a programming error: every precondition is checked, in release
// builds too, and a failed check shows "Assertion failed: <expression>, file
// <this header>, line <line>" in a system-modal stop box, then ends the
// program with exit code 3. Callers test offleft(), offright() or empty()
// before item(), remove() or a move past an end.

#define OWNLIST_CHECK(expression) \
    ((expression) ? static_cast<void>(0) : ::alert::assertionFailed(#expression, __FILE__, __LINE__))

// One link of the chain; the two end nodes hold no item.
template <class T>
struct OwnListNode {
    T* item = nullptr;
    OwnListNode* right = nullptr;   // towards the right end; null in the right end node
    OwnListNode* left = nullptr;    // towards the left end; null in the left end node
};

template <class T>
class OwnList {
public:
    OwnList();
    virtual ~OwnList();
    OwnList(const OwnList&) = delete;
    OwnList& operator=(const OwnList&) = delete;

    // Each returns 1 when it holds, else 0.
    int empty() const { return count_ == 0; }
    int offleft() const { return cursor_ == leftEnd_; }
    int offright() const { return cursor_ == rightEnd_; }

    long count() const { return count_; }

    // Cursor moves. tofirst() and tolast() always succeed (on an empty list
    // they leave the cursor off right and off left); toright() and toleft()
    // must not be asked to step past an end.
    void tofirst();
    void tolast();
    void toright();
    void toleft();

    // The current item; the cursor must stand on one.
    T* item() const;

    // Links new_item in front of the cursor and makes it current; the cursor
    // must not be off left.
    void insert(T* new_item);

    // Unlinks the current node and steps right; the cursor must stand on an item.
    void remove();

private:
    using Node = OwnListNode<T>;
    OwnListNodes<Node> nodes_;   // where the item nodes come from
    // Wide enough for any catalog: a 16-bit count would wrap at 32 768 items.
    long count_;
    // The two end nodes live as long as the list; in an empty list they are
    // linked directly to each other.
    Node* rightEnd_;
    Node* leftEnd_;
    // The left end node (off left), an item's node, or the right end node (off right).
    Node* cursor_;
};

// Places the new item in front of the cursor and makes it current. Off right
// it is appended, so items inserted without moving the cursor end up in the
// reverse of the order of insertion. A new or emptied list is off right, so
// its first insert appends.
//
// Running out of memory for a node ends the program: std::bad_alloc is not
// caught anywhere, and a list half linked would be worse than none. The
// second check guards the links only and never fails while they are sound.
template <class T>
void OwnList<T>::insert(T* new_item) {
    OWNLIST_CHECK(!offleft());

    Node* node = nodes_.make();
    Node* before = cursor_->left;
    before->right = node;
    node->left = before;
    node->right = cursor_;
    cursor_->left = node;
    node->item = new_item;
    cursor_ = node;
    ++count_;
    OWNLIST_CHECK(item()==new_item);
}

// Unlinks and frees the current node; the cursor goes to the node that was
// right of it (off right after the last item). The item itself is untouched;
// its owner releases it.
template <class T>
void OwnList<T>::remove() {
    OWNLIST_CHECK(!offleft());
    OWNLIST_CHECK(!offright());
    Node* after = cursor_->right;
    cursor_->left->right = after;
    after->left = cursor_->left;
    nodes_.release(cursor_);
    cursor_ = after;
    if (--count_ == 0) nodes_.clear();
}

// One step right; from the last item the cursor goes off right. Moving past
// the end is a programming error.
template <class T>
void OwnList<T>::toright() {
    OWNLIST_CHECK(!offright());
    cursor_ = cursor_->right;
}

// One step left; from the first item the cursor goes off left. Moving past
// the start is a programming error, as it is for toright() past the end: with
// the checks in force such a move never returns.
template <class T>
void OwnList<T>::toleft() {
    OWNLIST_CHECK(!offleft());
    cursor_ = cursor_->left;
}

// Onto the last item, or off left when the list is empty (the right end node
// is then linked straight to the left one). The check guards the list's own
// consistency and never fails while its links are sound; it stays in release
// builds all the same, like every check here, since it costs one comparison
// and a broken list would otherwise corrupt memory silently.
template <class T>
void OwnList<T>::tolast() {
    cursor_ = rightEnd_->left;
    OWNLIST_CHECK(empty()==offleft());
}

// Onto the first item, or off right when the list is empty. Like tolast(),
// its check guards the links only. The entry list's emptying loop relies on
// it: tofirst() then remove() while count() is not 0.
template <class T>
void OwnList<T>::tofirst() {
    cursor_ = leftEnd_->right;
    OWNLIST_CHECK(empty()==offright());
}

// A new list is empty and off right, so its first insert appends.
template <class T>
OwnList<T>::OwnList()
    : count_(0), rightEnd_(new Node), leftEnd_(new Node), cursor_(nullptr) {
    leftEnd_->right = rightEnd_;
    rightEnd_->left = leftEnd_;
    cursor_ = rightEnd_;
}

// Frees every node; the items are not touched.
template <class T>
OwnList<T>::~OwnList() {
    while (count_ != 0) {
        tofirst();
        remove();
    }
    delete leftEnd_;
    delete rightEnd_;
}

// The item the cursor stands on. Off either end there is none: a caller that
// asks anyway has a fault, so the program stops rather than hand out an end
// node's null. The walks of the index and catalog windows ask for it on
// every step, so it stays a plain pointer read after the two checks, which
// test the cursor only and never look at the item.
template <class T>
T* OwnList<T>::item() const {
    OWNLIST_CHECK(!offleft());
    OWNLIST_CHECK(!offright());
    return cursor_->item;
}
