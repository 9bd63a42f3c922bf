/*
 * Implements a VST3 plug-in view for X11. It builds a view tree from a UIDescription template and
 * embeds it in the host's window through X11::Frame, with the X11 events and the GUI timers driven
 * by the host's Linux::IRunLoop. Each control tagged with a parameter ID joins a ParameterBinding,
 * one per ID in bindings, which pushes parameter changes to its controls. valueChanged and the
 * begin/end edit hooks send the user's edits back to the controller. attached and open set
 * everything up; removed, setFrame(nullptr) and the destructor all tear it down again through
 * close.
 */
#include "vstgui/plugin-bindings/vst3editor.h"

#include "vstgui/plugin-bindings/runlooptimers.h"
#include "vstgui/plugin-bindings/utf16text.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/platform/linux/x11frame.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uidescription.h"

#include "base/source/modulerunloop.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <dlfcn.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/// Redraw period of an open editor: 60 Hz.
constexpr uint32_t kIdleMs = 16;

/// The normalized value a control's value stands for.
double normalizedOf (const CControl& control, float value)
{
    const float range = control.getMax () - control.getMin ();
    // A zero, negative or NaN range gives 0 instead of dividing by it.
    if (!(range > 0.f))
        return 0.;
    const double n = (static_cast<double> (value) - control.getMin ()) / range;
    // Clamped to [0,1]; with min 0 and max 10, a value of 2.5 gives 0.25 and a value of 12 gives
    // 1.
    return n < 0. ? 0. : (n > 1. ? 1. : n);
}

} // namespace

//------------------------------------------------------------------------------------------------
/** One parameter and the controls bound to it: a dependent of the parameter (every change of its
    normalized value reaches update, on the thread that made it: the UI thread) and a listener of
    its controls (a deleted control leaves the list). Holds the parameter, so that a controller
    terminated while the editor is open leaves no dangling pointer here. */
class VST3Editor::ParameterBinding : public FObject, public ViewListenerAdapter
{
public:
    ParameterBinding (EditController* controller, Parameter* parameter) : controller (controller), parameter (parameter)
    {
        // As a dependent, the binding receives the parameter's changes in update; detach removes
        // it again.
        parameter->addDependent (this);
    }

    /// [UI thread] Ends the binding: no control or parameter is touched afterwards.
    void detach ()
    {
        // Controls stop reporting their deletion to this binding before the list is dropped, which
        // requires that they still exist when detach runs.
        for (auto* control : controls)
            control->unregisterViewListener (this);
        controls.clear ();
        if (parameter)
            parameter->removeDependent (this);
        // With the parameter cleared, update does nothing and getID returns 0.
        parameter = nullptr;
    }

    /// [UI thread] Shapes control for the parameter and shows its value.
    void addControl (CControl* control)
    {
        const ParameterInfo& info = parameter->getInfo ();
        const ParamID id = info.id;
        if (info.flags & ParameterInfo::kIsReadOnly)
            control->setMouseEnabled (false);
        if (auto* menu = dynamic_cast<COptionMenu*> (control))
        {
            // One entry per step, in the parameter's own words.
            if (info.stepCount > 0)
            {
                // With stepCount 2 the menu gets three entries, for normalized 0, 0.5 and 1, and a
                // range of 0 to 2, so an entry's index equals its step.
                menu->removeAllEntry ();
                for (int32 i = 0; i <= info.stepCount; ++i)
                    menu->addEntry (textOf (static_cast<double> (i) / info.stepCount));
                menu->setMin (0.f);
                menu->setMax (static_cast<float> (info.stepCount));
            }
        }
        else if (auto* display = dynamic_cast<CParamDisplay*> (control))
        {
            // The lambdas capture the controller and the ID rather than the binding, so they do
            // not depend on the binding outliving the control.
            EditController* c = controller;
            display->setValueToStringFunction2 ([c, id] (float value, std::string& result, CParamDisplay* d) {
                String128 text {};
                if (c->getParamStringByValue (id, normalizedOf (*d, value), text) != kResultOk)
                    return false;
                result = utf16ToUtf8 (text);
                return true;
            });
            // A plain text field takes typed text in the parameter's own terms; the product's
            // own text views parse typed values themselves.
            if (auto* edit = dynamic_cast<CTextEdit*> (control); edit && typeid (*edit) == typeid (CTextEdit))
            {
                edit->setStringToValueFunction ([c, id] (UTF8StringPtr txt, float& result, CTextEdit* e) {
                    std::u16string text = utf8ToUtf16 (txt ? txt : "");
                    ParamValue normalized = 0.;
                    if (c->getParamValueByString (id, reinterpret_cast<TChar*> (&text[0]), normalized) != kResultOk)
                        return false;
                    // Maps the parsed normalized value into the control's range; for example min
                    // 0, max 10 and 0.3 give 3.
                    result = e->getMin () + static_cast<float> (normalized) * (e->getMax () - e->getMin ());
                    return true;
                });
            }
        }
        // The default follows the same mapping: a range of 0 to 2 and a normalized default of 0.5
        // give 1.
        control->setDefaultValue (
            control->getMin () + static_cast<float> (info.defaultNormalizedValue) * (control->getMax () - control->getMin ()));
        controls.push_back (control);
        // The control is registered as a listener before it is first shown, so a later deletion
        // removes it from controls.
        control->registerViewListener (this);
        show (control);
    }

    //--- FObject: the parameter changed.
    void PLUGIN_API update (FUnknown*, int32 message) override
    {
        // Only kChanged messages matter, and none after detach.
        if (message != IDependent::kChanged || !parameter)
            return;
        // Iterates over a copy, so the loop is unaffected if controls changes while the controls
        // are being shown.
        auto copy = controls;
        for (auto* control : copy)
            show (control);
    }

    //--- IViewListener
    void viewWillDelete (CView* view) override
    {
        for (auto it = controls.begin (); it != controls.end (); ++it)
        {
            if (*it == view)
            {
                view->unregisterViewListener (this);
                controls.erase (it);
                return;
            }
        }
    }

    ParamID getID () const { return parameter ? parameter->getInfo ().id : 0; }

    OBJ_METHODS (ParameterBinding, FObject)

private:
    std::string textOf (double normalized) const
    {
        String128 text {};
        // When the controller gives no text, the parameter's own toString formats the value.
        if (controller->getParamStringByValue (parameter->getInfo ().id, normalized, text) != kResultOk)
            parameter->toString (normalized, text);
        return utf16ToUtf8 (text);
    }

    void show (CControl* control)
    {
        // Sets the control from the parameter's current normalized value; the control maps it into
        // its own range.
        control->setValueNormalized (static_cast<float> (parameter->getNormalized ()));
        control->invalid ();
    }

    EditController* controller;
    IPtr<Parameter> parameter;
    std::vector<CControl*> controls;
};

//------------------------------------------------------------------------------------------------
/** The X11 frame's view of the host's run loop: each handler is wrapped in a small FUnknown that
    the host holds while it is registered. */
class VST3Editor::RunLoopAdapter : public X11::IRunLoop
{
public:
    explicit RunLoopAdapter (Linux::IRunLoop* loop) : loop (loop) {}
    ~RunLoopAdapter () noexcept override
    {
        for (auto& handler : handlers)
        {
            // The host still holds the Handler, so target is cleared first; any later onFDIsSet
            // then does nothing.
            handler->target = nullptr;
            loop->unregisterEventHandler (handler);
        }
    }

    bool registerEventHandler (int fd, X11::IEventHandler* target) override
    {
        // owned adopts the new Handler's one reference; the IPtr in handlers keeps it alive while
        // the host may call it.
        auto handler = Steinberg::owned (new Handler (target));
        // On failure the handler is simply dropped, and the false result tells the frame.
        if (loop->registerEventHandler (handler, fd) != kResultOk)
            return false;
        handlers.push_back (handler);
        return true;
    }

    void unregisterEventHandler (X11::IEventHandler* target) override
    {
        for (auto it = handlers.begin (); it != handlers.end (); ++it)
        {
            // Only the first handler for this target is removed.
            if ((*it)->target == target)
            {
                (*it)->target = nullptr;
                loop->unregisterEventHandler (*it);
                handlers.erase (it);
                return;
            }
        }
    }

private:
    class Handler : public FObject, public Linux::IEventHandler
    {
    public:
        explicit Handler (X11::IEventHandler* target) : target (target) {}
        void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override
        {
            if (target)
                target->onEvent ();
        }
        X11::IEventHandler* target;

        OBJ_METHODS (Handler, FObject)
        DEFINE_INTERFACES
            DEF_INTERFACE (Linux::IEventHandler)
        END_DEFINE_INTERFACES (FObject)
        REFCOUNT_METHODS (FObject)
    };

    Linux::IRunLoop* loop;
    std::vector<IPtr<Handler>> handlers;
};

//------------------------------------------------------------------------------------------------
VST3Editor::VST3Editor (EditController* controller, UTF8StringPtr templateName, UTF8StringPtr uidescFileName)
: EditorView (controller), templateName (templateName ? templateName : "")
{
    // Null when the controller does not implement IVST3EditorDelegate; every delegate call checks
    // for that.
    delegate = dynamic_cast<IVST3EditorDelegate*> (controller);
    // The timer factory has to be in place before open creates the idle timer.
    installRunLoopTimerFactory ();

    // An empty folder means the module's path could not be found, and the base path is then left
    // unchanged.
    const std::string folder = getResourceFolder ();
    if (!folder.empty ())
        setResourceBasePath (folder);
    description = std::make_unique<UIDescription> (CResourceDescription (uidescFileName ? uidescFileName : ""));
    // Any failure is stored in error, and every later open reports it instead of building views.
    if (!description->parse ())
        error = description->getLastErrorMessage ();
    else if (!description->getTemplateSize (this->templateName.c_str (), baseSize) || !(baseSize.x >= 1.) ||
             !(baseSize.y >= 1.))
        error = "the description has no template \"" + this->templateName + "\" with a size";
    // Rounds to whole pixels: a template size of 400.4 by 300.6 gives a 400 by 301 view rect.
    rect = ViewRect (0, 0, static_cast<int32> (std::lround (baseSize.x)), static_cast<int32> (std::lround (baseSize.y)));
}

VST3Editor::~VST3Editor ()
{
    // close runs first, so the views and bindings go before the description that created them.
    close ();
    description.reset ();
    // Told while the editor is still whole; the SDK's view base tells again, harmlessly.
    if (controller)
        controller->editorDestroyed (this);
}

std::string VST3Editor::getResourceFolder ()
{
    // The module holding this code: <bundle>/Contents/<arch>-linux/<name>.so -> <bundle>/Contents/Resources.
    Dl_info info {};
    // dladdr on a function of this module gives the path of the .so that holds it, not the host's
    // executable.
    if (!dladdr (reinterpret_cast<void*> (&VST3Editor::getResourceFolder), &info) || !info.dli_fname)
        return {};
    // realpath resolves symbolic links, so the bundle found is the one the file really lives in.
    char* resolved = realpath (info.dli_fname, nullptr);
    if (!resolved)
        return {};
    std::string path (resolved);
    std::free (resolved);
    // Two cuts: /b/X.vst3/Contents/x86_64-linux/X.so becomes /b/X.vst3/Contents, and "/Resources"
    // is then appended.
    for (int up = 0; up < 2; ++up)
    {
        const auto slash = path.find_last_of ('/');
        if (slash == std::string::npos)
            return {};
        path.erase (slash);
    }
    return path + "/Resources";
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported (FIDString type)
{
    // Only X11 embedding is offered; any other type, or a null type, gives kResultFalse.
    return (type && std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached (void* parent, FIDString type)
{
    // A second attach, or an attach while a frame still exists, is refused.
    if (isAttached () || frame || isPlatformTypeSupported (type) != kResultTrue)
        return kResultFalse;
    if (!open (parent))
        return kResultFalse;
    // systemWindow is set only after open has succeeded.
    systemWindow = parent;
    attachedToParent ();
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::removed ()
{
    if (!isAttached ())
        return kResultFalse;
    close ();
    systemWindow = nullptr;
    removedFromParent ();
    return kResultOk;
}

tresult PLUGIN_API VST3Editor::onSize (ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    // Only records the size; the frame and the zoom are not changed here.
    rect = *newSize;
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::setFrame (IPlugFrame* newFrame)
{
    // The run loop came from the old frame: nothing of ours may stay registered on it.
    if (!newFrame && frame)
    {
        close ();
        systemWindow = nullptr;
        removedFromParent ();
    }
    plugFrame = newFrame;
    return kResultTrue;
}

bool VST3Editor::open (void* parent)
{
    // Cleared at every call, so lastOpenError describes only the latest attempt.
    lastOpenError.clear ();
    if (!error.empty () || !description)
    {
        lastOpenError = error;
        return false;
    }
    if (!plugFrame)
    {
        lastOpenError = "no IPlugFrame";
        return false;
    }
    // Keep the pointer the frame hands out: some hosts' run loops answer no later query.
    Linux::IRunLoop* loop = nullptr;
    // By COM rules the query adds a reference to the loop; close releases it.
    if (plugFrame->queryInterface (Linux::IRunLoop::iid, reinterpret_cast<void**> (&loop)) != kResultOk || !loop)
    {
        lastOpenError = "the host's frame offers no Linux::IRunLoop";
        return false;
    }
    runLoop = loop;
    runLoopAdapter = std::make_unique<RunLoopAdapter> (runLoop);
    // Paired with editorDetached in close; runlooptimers.h says the module run loop follows an
    // open editor's loop.
    Linux::ModuleRunLoop::instance ().editorAttached (runLoop);

    // The frame starts at the base size; a stored zoom is applied once the content has been added.
    frame = new CFrame (CRect (0., 0., baseSize.x, baseSize.y), this);
    CView* content = description->createView (templateName.c_str (), this);
    std::string why;
    if (content)
    {
        frame->addView (content);
        if (zoomFactor != 1.)
            frame->setZoom (zoomFactor);
        platformFrame = X11::Frame::create (frame, static_cast<unsigned long> (reinterpret_cast<uintptr_t> (parent)),
                                            runLoopAdapter.get (), why);
    }
    else
    {
        why = description->getLastErrorMessage ();
    }
    // Covers both a template that made no view and an X11 frame that could not be created.
    if (!platformFrame)
    {
        // Nothing stays behind; a later attach may succeed (another parent, a display).
        close ();
        lastOpenError = why;
        return false;
    }
    frame->open (platformFrame.get ());
    // The timer captures this; close stops it before the frame goes, so no idle call reaches a
    // closed editor.
    idleTimer = makeOwned<CVSTGUITimer> ([this] (CVSTGUITimer*) { onIdleTimer (); }, kIdleMs, true);
    // Draws the first picture at once instead of waiting for the first timer tick.
    platformFrame->drawPendingAreas ();
    if (delegate)
        delegate->didOpen (this);
    return true;
}

void VST3Editor::close ()
{
    // willClose is sent only when a frame exists, since close also runs when nothing is open.
    if (frame && delegate)
        delegate->willClose (this);
    if (idleTimer)
    {
        idleTimer->stop ();
        idleTimer = nullptr;
    }
    // Bindings detach while their controls still exist, so that unregistering the listeners
    // touches live views.
    for (auto& entry : bindings)
        entry.second->detach ();
    bindings.clear ();
    if (frame)
    {
        // The views (and the sub-controllers they own) go while the window still exists.
        frame->close ();
        // The platform frame goes after frame->close but before the frame's last forget.
        platformFrame.reset ();
        frame->forget ();
        frame = nullptr;
    }
    platformFrame.reset ();
    // The adapter goes before the loop is released, since its destructor unregisters its handlers
    // through that loop.
    runLoopAdapter.reset ();
    if (runLoop)
    {
        Linux::ModuleRunLoop::instance ().editorDetached (runLoop);
        runLoop->release ();
        runLoop = nullptr;
    }
}

void VST3Editor::onIdleTimer ()
{
    if (!frame)
        return;
    frame->idle ();
    // Xlib may already hold events it read while waiting for a reply (XSync and the like); the
    // socket then stays quiet and the run loop would not call us for them: drain the queue here.
    if (platformFrame)
        platformFrame->handlePendingEvents ();
}

// Rejects 0, negative, NaN and infinite factors; with a base of 400 by 300, a factor of 1.5 asks
// for 600 by 450.
bool VST3Editor::setZoomFactor (double factor)
{
    if (!(factor > 0.) || !std::isfinite (factor))
        return false;
    if (factor == zoomFactor)
        return true;
    zoomFactor = factor;
    rect = ViewRect (0, 0, static_cast<int32> (std::lround (baseSize.x * factor)),
                     static_cast<int32> (std::lround (baseSize.y * factor)));
    // Without a frame the factor is only stored; open applies it.
    if (frame)
    {
        frame->setZoom (factor);
        requestHostResize ();
        if (delegate)
            delegate->onZoomChanged (this, factor);
    }
    return true;
}

void VST3Editor::requestHostResize ()
{
    // inResize keeps a resize that the host triggers from inside resizeView from asking again.
    if (!plugFrame || inResize)
        return;
    inResize = true;
    ViewRect wanted = rect;
    plugFrame->resizeView (this, &wanted);
    inResize = false;
}

int32_t VST3Editor::getKnobMode () const
{
    // Any mode other than linear or relative circular maps to circular.
    switch (EditController::getHostKnobMode ())
    {
        case Vst::kLinearMode: return VSTGUI::kLinearMode;
        case Vst::kRelativCircularMode: return VSTGUI::kRelativCircularMode;
        default: return VSTGUI::kCircularMode;
    }
}

void VST3Editor::beginEdit (int32_t index)
{
    if (controller)
        controller->beginEdit (static_cast<ParamID> (index));
}

void VST3Editor::endEdit (int32_t index)
{
    if (controller)
        controller->endEdit (static_cast<ParamID> (index));
}

void VST3Editor::valueChanged (CControl* control)
{
    // Only the user's edits go to the host; values the binding shows are not echoed back.
    if (!control || !control->isEditing () || !controller)
        return;
    // The negative-tag test comes with the lookup, so a negative tag never reaches the controller
    // even if its cast value is a key.
    const auto it = bindings.find (static_cast<ParamID> (control->getTag ()));
    if (control->getTag () < 0 || it == bindings.end ())
        return;
    const double normalized = normalizedOf (*control, control->getValue ());
    // The controller's own value is set first; performEdit then passes the same normalized value
    // to the host.
    controller->setParamNormalized (it->first, normalized);
    controller->performEdit (it->first, normalized);
}

void VST3Editor::controlBeginEdit (CControl* control)
{
    // Only tags that have a binding bracket an edit, matching the check in valueChanged.
    if (control && control->getTag () >= 0 && bindings.count (static_cast<ParamID> (control->getTag ())))
        beginEdit (control->getTag ());
}

void VST3Editor::controlEndEdit (CControl* control)
{
    if (control && control->getTag () >= 0 && bindings.count (static_cast<ParamID> (control->getTag ())))
        endEdit (control->getTag ());
}

CView* VST3Editor::createView (const UIAttributes& attributes, const IUIDescription* desc)
{
    if (!delegate)
        return nullptr;
    // Only views named as custom views go to the delegate; for any other view the description
    // builds its own.
    const std::string* name = attributes.getAttributeValue (IUIDescription::kCustomViewName);
    return name ? delegate->createCustomView (name->c_str (), attributes, desc, this) : nullptr;
}

CView* VST3Editor::verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* desc)
{
    // Binds only controls with a non-negative tag whose listener is this editor; the delegate
    // still sees every view.
    if (auto* control = dynamic_cast<CControl*> (view); control && control->getTag () >= 0 && control->getListener () == this)
        bindControl (control);
    return delegate ? delegate->verifyView (view, attributes, desc, this) : view;
}

IController* VST3Editor::createSubController (UTF8StringPtr name, const IUIDescription* desc)
{
    return delegate ? delegate->createSubController (name, desc, this) : nullptr;
}

void VST3Editor::bindControl (CControl* control)
{
    const auto id = static_cast<ParamID> (control->getTag ());
    auto it = bindings.find (id);
    if (it == bindings.end ())
    {
        Parameter* parameter = controller ? controller->getParameterObject (id) : nullptr;
        if (!parameter)
            return; // a tag that names no parameter: the control stays unbound
        // One binding per ID: later controls with the same tag join the binding made here.
        it = bindings.emplace (id, Steinberg::owned (new ParameterBinding (controller, parameter))).first;
    }
    it->second->addControl (control);
}

} // namespace VSTGUI
