#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "Win.h"

struct TMessage {
    HWND Receiver = 0;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
using RTMessage = TMessage&;

// The class record a window fills before its element is made.
struct WNDCLASS {
    const char* lpszClassName = nullptr;
    HICON hIcon = 0;
    bool greyBackground = false;   // the light-grey stock brush
};

class TApplication;
struct ElementState;   // the layer's Qt side of one window object
namespace layer { struct CreationStep; }

// A program object paired with one window element. Behaviour is written as
// responses bound to message identifiers; a derived class's binding replaces
// the inherited one for that identifier. The framework deletes the object once
// its element is gone (after the dispatch that destroyed it has returned).
class TWindowsObject {
public:
    explicit TWindowsObject(TWindowsObject* parent);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = 0;                  // null until the element exists
    TWindowsObject* Parent;            // weak: the parent owns its children
    int Status = 0;                    // non-zero when the element could not be made

    virtual const char* GetClassName();
    virtual void GetWindowClass(WNDCLASS& wndClass);
    // Runs once the element exists, before it is first shown; creates the
    // elements of the child objects. Overrides call it first.
    virtual void SetupWindow();
    virtual bool CanClose();           // every window of the program says yes
    // CanClose, then destroys the element (a modal dialog ends with IDCANCEL).
    virtual void CloseWindow();
    void ShutDownWindow();             // destroys the element without asking

    void SetCaption(const char* caption);
    void Show(int showCmd);
    void ForEach(const std::function<void(TWindowsObject*)>& step);
    TWindowsObject* ChildWithId(int id);
    const std::vector<TWindowsObject*>& Children() const { return children_; }

    // Dispatches through the response table; messages without a response get
    // DefWndProc. A response that wants the element's own default processing
    // (for a control: the native handling of the key or click) calls DefWndProc.
    void Dispatch(RTMessage msg);
    virtual void DefWndProc(RTMessage msg);
    bool HasResponse(UINT id) const { return table_.count(id) != 0; }

    // Inherited responses.
    virtual void WMActivate(RTMessage msg);
    virtual void WMSize(RTMessage msg);
    virtual void WMClose(RTMessage msg);      // CloseWindow()
    virtual void WMDestroy(RTMessage msg);

    ElementState* element() const { return element_.get(); }   // the layer's business

protected:
    template <class C>
    void Respond(UINT id, void (C::*response)(RTMessage)) {
        table_[id] = [this, response](RTMessage m) { (static_cast<C*>(this)->*response)(m); };
    }
    void Unrespond(UINT id) { table_.erase(id); }

private:
    friend class TApplication;
    friend struct ElementState;
    // How the layer makes this kind of window's element.
    virtual const layer::CreationStep& creationStep();
    std::map<UINT, std::function<void(RTMessage)>> table_;
    std::vector<TWindowsObject*> children_;    // owned: deleted with the parent
    std::unique_ptr<ElementState> element_;
};
