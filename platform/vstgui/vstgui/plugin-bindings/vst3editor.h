#pragma once
// The VST3 editor's delegate: how a VST3Editor asks its edit controller for custom views,
// sub-controllers and the like. Every operation has a do-nothing default.
//
// Only the delegate stands here so far; the editor itself joins it in this header.
// Header-only until the editor exists, so that the controller needs no GUI library yet.

#include <cstdint>

namespace Steinberg { namespace Vst { typedef uint32_t ParamID; } }

namespace VSTGUI {

class CView;
class CPoint;
class COptionMenu;
class IController;
class IUIDescription;
class UIAttributes;
class VST3Editor;
typedef const char* UTF8StringPtr;

class IVST3EditorDelegate
{
public:
    virtual ~IVST3EditorDelegate () noexcept = default;

    virtual CView* createCustomView (UTF8StringPtr name, const UIAttributes& attributes,
                                     const IUIDescription* description, VST3Editor* editor) = 0;
    virtual CView* verifyView (CView* view, const UIAttributes& attributes,
                               const IUIDescription* description, VST3Editor* editor) = 0;
    virtual bool findParameter (const CPoint& pos, Steinberg::Vst::ParamID& paramID, VST3Editor* editor) = 0;
    virtual bool isPrivateParameter (const Steinberg::Vst::ParamID paramID) = 0;
    virtual void didOpen (VST3Editor* editor) = 0;
    virtual void willClose (VST3Editor* editor) = 0;
    virtual COptionMenu* createContextMenu (const CPoint& pos, VST3Editor* editor) = 0;
    /** The editor takes ownership of the returned controller. */
    virtual IController* createSubController (UTF8StringPtr name, const IUIDescription* description,
                                              VST3Editor* editor) = 0;
    virtual void onZoomChanged (VST3Editor* editor, double newZoom) = 0;
};

class VST3EditorDelegate : public IVST3EditorDelegate
{
public:
    CView* createCustomView (UTF8StringPtr, const UIAttributes&, const IUIDescription*, VST3Editor*) override
    {
        return nullptr;
    }
    CView* verifyView (CView* view, const UIAttributes&, const IUIDescription*, VST3Editor*) override
    {
        return view;
    }
    bool findParameter (const CPoint&, Steinberg::Vst::ParamID&, VST3Editor*) override { return false; }
    bool isPrivateParameter (const Steinberg::Vst::ParamID) override { return false; }
    void didOpen (VST3Editor*) override {}
    void willClose (VST3Editor*) override {}
    COptionMenu* createContextMenu (const CPoint&, VST3Editor*) override { return nullptr; }
    IController* createSubController (UTF8StringPtr, const IUIDescription*, VST3Editor*) override
    {
        return nullptr;
    }
    void onZoomChanged (VST3Editor*, double) override {}
};

} // namespace VSTGUI
