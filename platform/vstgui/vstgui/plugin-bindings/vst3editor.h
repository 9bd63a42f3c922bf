#pragma once
// VST3Editor: the plug-in's IPlugView, built from a template of a UI description.
//
// - Created by the edit controller's createView; cheap until attached (it reads the description
//   for its size, builds no view). attached() builds the view tree into an X11 child window of
//   the host's window ("X11EmbedWindowID"); removed() tears all of it down again.
// - Every control whose tag names a parameter of the controller is bound to it: the control
//   shows the parameter's value (and, for text views, its value text from getParamStringByValue;
//   option menus list the parameter's entries), follows every change of the parameter (host
//   automation, state loads) through the parameter's dependents, and reports user edits as
//   beginEdit / setParamNormalized + performEdit / endEdit to the controller.
// - Timers (the views' idle, the redraw, wheel and caret timers) and the X connection run on the
//   host's Linux::IRunLoop from the IPlugFrame; the editor starts no thread. While attached the
//   run loop is lent to the module (ModuleRunLoop), so module timers tick with only an editor open.
// - The delegate (the controller, found by a run-time cast) is asked for custom views, view
//   checks and sub-controllers; the controller learns of the editor's end through editorDestroyed.
//
// Everything here runs on the UI thread (the host's main thread on Linux).

#include "vstgui/lib/cframe.h"
#include "vstgui/uidescription/icontroller.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/vsttypes.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class UIDescription;
class UIAttributes;
class IUIDescription;
class VST3Editor;
namespace X11 { class Frame; }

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


//------------------------------------------------------------------------------------------------
class VST3Editor : public Steinberg::Vst::EditorView, public VSTGUIEditorInterface, public IController
{
public:
    using ParamID = Steinberg::Vst::ParamID;

    /// [UI thread] Reads uidescFileName (relative names: the module's resource folder) and takes
    /// the editor's size from the template's "size". The controller's IVST3EditorDelegate, if it
    /// has one, becomes the delegate. A description that cannot be read, or has no such
    /// template, leaves an editor that refuses attached() (see getError).
    VST3Editor (Steinberg::Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr uidescFileName);
    ~VST3Editor () override;

    /// [UI thread] Stores factor (> 0); a change rescales the open frame, asks the host to resize
    /// the view (IPlugFrame::resizeView) and tells the delegate (onZoomChanged). False for a
    /// factor that is not a finite positive number.
    bool setZoomFactor (double factor);
    double getZoomFactor () const { return zoomFactor; }

    void setDelegate (IVST3EditorDelegate* newDelegate) { delegate = newDelegate; }
    IVST3EditorDelegate* getDelegate () const { return delegate; }
    Steinberg::Vst::EditController* getController () const { return controller; }
    /// The description read at construction, or nullptr.
    const UIDescription* getUIDescription () const { return description.get (); }
    /// Why the editor cannot open at all (bad description or template), or empty.
    const std::string& getError () const { return error; }
    /// Why the last attached() failed, or empty.
    const std::string& getLastOpenError () const { return lastOpenError; }
    /// The template's size at zoom 1.
    CPoint getBaseSize () const { return baseSize; }
    /// The X11 platform frame while attached (tests send events through it), or nullptr.
    X11::Frame* getPlatformFrame () const { return platformFrame.get (); }
    /// The module's resource folder (Contents/Resources of the bundle), without a final slash.
    static std::string getResourceFolder ();

    //--- IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
    /// [UI thread] kResultOk once the view tree shows in a child window of parent; kResultFalse
    /// for another platform type, no frame with a run loop, no X display, a bad parent or a bad
    /// description (nothing is left behind).
    Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed () override;
    Steinberg::tresult PLUGIN_API onSize (Steinberg::ViewRect* newSize) override;
    /// [UI thread] A null frame while attached closes the editor first.
    Steinberg::tresult PLUGIN_API setFrame (Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize () override { return Steinberg::kResultFalse; }

    //--- VSTGUIEditorInterface
    /// The module's host knob mode as a CKnobMode.
    int32_t getKnobMode () const override;
    void beginEdit (int32_t index) override;
    void endEdit (int32_t index) override;

    //--- IController: the controls' listener and the description's top controller.
    void valueChanged (CControl* control) override;
    void controlBeginEdit (CControl* control) override;
    void controlEndEdit (CControl* control) override;
    CView* createView (const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* description) override;
    IController* createSubController (UTF8StringPtr name, const IUIDescription* description) override;

    /// Number of parameters bound to at least one control (while open).
    size_t getNbBoundParameters () const { return bindings.size (); }

    class ParameterBinding;

private:
    bool open (void* parent);
    void close ();
    void bindControl (CControl* control);
    void onIdleTimer ();
    void requestHostResize ();

    IVST3EditorDelegate* delegate {nullptr};
    std::unique_ptr<UIDescription> description;
    std::string templateName;
    std::string error;
    std::string lastOpenError;
    CPoint baseSize;
    double zoomFactor {1.};

    Steinberg::Linux::IRunLoop* runLoop {nullptr}; ///< from the frame, one reference held
    class RunLoopAdapter;
    std::unique_ptr<RunLoopAdapter> runLoopAdapter;
    std::unique_ptr<X11::Frame> platformFrame;
    SharedPointer<CVSTGUITimer> idleTimer;
    std::map<ParamID, Steinberg::IPtr<ParameterBinding>> bindings;
    bool inResize {false};
};

} // namespace VSTGUI
