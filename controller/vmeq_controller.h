#pragma once
// The plug-in's edit controller: the 34 parameters hosts automate and the editor binds,
// the zoom list, the processor's and its own state stream, and the receiving end of the
// processor's display blocks.

#include "controller/displaysink.h"
#include "common/parametertable.h"
#include "dsp/bandparams.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/utility/dataexchange.h"
#include "pluginterfaces/vst/ivstdataexchange.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <vector>

namespace tolvane {

class VMEQ_Controller : public Steinberg::Vst::EditControllerEx1,
                        public VSTGUI::VST3EditorDelegate,
                        public Steinberg::Vst::IDataExchangeReceiver
{
public:
    using ParamValue = Steinberg::Vst::ParamValue;
    using ParamID = Steinberg::Vst::ParamID;
    using TChar = Steinberg::Vst::TChar;
    using tresult = Steinberg::tresult;
    using int32 = Steinberg::int32;
    using uint32 = Steinberg::uint32;

    /// One entry of the zoom list: the Zoom parameter's text and the editor scale it selects.
    struct ZoomEntry
    {
        const TChar* title;
        double factor;
    };

    VMEQ_Controller ();
    ~VMEQ_Controller () override;

    /// [main thread] The factory's constructor: a new controller as its IEditController.
    static Steinberg::FUnknown* createInstance (void* context);

    // FUnknown: IDataExchangeReceiver, IEditController, IEditController2, IPluginBase and
    // IConnectionPoint, then FObject's answers. IUnitInfo is not answered: no units, no programs.
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS (EditControllerEx1)

    /// [UI thread] Zoom changes rescale the open editor.
    void PLUGIN_API update (Steinberg::FUnknown* changedUnknown, int32 message) override;

    /// [main thread] Registers the 34 parameters and fills the zoom list once.
    tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    /// [main thread] Releases the parameters; the zoom list stays.
    tresult PLUGIN_API terminate () override;

    /// [UI thread] Display-exchange messages first, then the base's text messages.
    tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    /// [main thread] Takes the processor's 268-byte state; nothing changes unless it is whole.
    /// When a value changed, the component handler hears restartComponent (kParamValuesChanged):
    /// hosts such as Ardour 7 re-read the values only then.
    tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;
    /// [main thread] Takes the controller's own 264-byte state; Bypass is not part of it. Tells
    /// the component handler as setComponentState does.
    tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    /// [main thread] Writes the controller's own 264-byte state.
    tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

    /// [main thread] kInvalidArgument for an index outside 0..count-1.
    tresult PLUGIN_API getParameterInfo (int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
    /// [main thread] The text of a normalized value; values outside 0..1 print as the nearest
    /// end, NaN gives kInvalidArgument.
    tresult PLUGIN_API getParamStringByValue (ParamID tag, ParamValue valueNormalized,
                                              Steinberg::Vst::String128 string) override;
    /// [main thread] The normalized value of a text; kResultFalse for text that holds no
    /// value of the parameter, kInvalidArgument for no text.
    tresult PLUGIN_API getParamValueByString (ParamID tag, TChar* string,
                                              ParamValue& valueNormalized) override;
    /// [main thread] Limited to 0..1 by the parameter; NaN gives kInvalidArgument.
    tresult PLUGIN_API setParamNormalized (ParamID tag, ParamValue value) override;
    /// [any thread] Always finite and within 0..1: a plain value outside the parameter's range
    /// converts as the nearest end, NaN as the parameter's current value, an unknown id gives 0.
    ParamValue PLUGIN_API plainParamToNormalized (ParamID tag, ParamValue plainValue) override;
    /// [main thread] kResultFalse for an index outside the (empty) unit list.
    tresult PLUGIN_API getUnitInfo (int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;

    /// [UI thread] "editor" (exactly): a new editor from template "view" of "VMEQ_editor.uidesc"
    /// at zoom 1.0, with linear knob dragging; it becomes the editor that Zoom rescales. Any
    /// other name, or none: nullptr and nothing changes.
    Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;
    /// [UI thread] The editor view is being destroyed: forget it if it is the one remembered.
    void editorDestroyed (Steinberg::Vst::EditorView* editorView) override;
    /// The editor that createView made last and that still exists, or nullptr.
    VSTGUI::VST3Editor* getEditor () const { return editor; }

    // IDataExchangeReceiver. Blocks come on the UI thread: queueOpened leaves the
    // background-delivery flag as it is.
    void PLUGIN_API queueOpened (Steinberg::Vst::DataExchangeUserContextID userContextID,
                                 uint32 blockSize, Steinberg::TBool& dispatchOnBackgroundThread) override;
    void PLUGIN_API queueClosed (Steinberg::Vst::DataExchangeUserContextID userContextID) override;
    /// [UI thread] Hands every valid, whole DisplayBlock to every registered sink, in
    /// registration order.
    void PLUGIN_API onDataExchangeBlocksReceived (Steinberg::Vst::DataExchangeUserContextID userContextID,
                                                  uint32 numBlocks, Steinberg::Vst::DataExchangeBlock* blocks,
                                                  Steinberg::TBool onBackgroundThread) override;

    /// [UI thread] "EQCurveViewController" (exactly): a new EQ-curve sub-controller, registered
    /// in the receiver's list; the editor owns it. Any other name, or none: nullptr.
    VSTGUI::IController* createSubController (VSTGUI::UTF8StringPtr name,
                                              const VSTGUI::IUIDescription* description,
                                              VSTGUI::VST3Editor* editor) override;

    /// [UI thread] Appends an EQ-curve sub-controller to the receiver's list.
    void addCurveController (DisplaySink* curveController);
    /// [UI thread] Takes the first entry equal to it out of the list; the others keep their order.
    void removeCurveController (DisplaySink* curveController);

    const std::vector<ZoomEntry>& getZoomFactors () const { return zoomFactors; }
    const std::vector<DisplaySink*>& getCurveControllers () const { return curveControllers; }

    OBJ_METHODS (VMEQ_Controller, EditControllerEx1)

protected:
    /// [UI thread] Rescales the remembered editor to `factor`.
    virtual void zoomEditor (double factor);

    VSTGUI::VST3Editor* editor = nullptr;   ///< not owned; the editor createView made last
    std::vector<ZoomEntry> zoomFactors;
    Steinberg::Vst::DataExchangeReceiverHandler dataExchange;
    std::vector<DisplaySink*> curveControllers; ///< not owned, registration order
    const TChar* const* typeNames = kTypeNames;   ///< seven band type entries, BandType order
    const TChar* const* orderNames = kOrderNames; ///< four slope entries, BandOrder order

private:
    void registerParameters ();
    void setParametersFrom (const double zoomLevelOutput[3], const BandParams (&bands)[kNumBands]);
    /// Every parameter's normalized value, by ParamID.
    std::vector<ParamValue> currentValues ();
    /// Tells the component handler, if one is set, when a value differs from `before`.
    void announceChangedValues (const std::vector<ParamValue>& before);
    void withdrawZoomDependency ();
};

} // namespace tolvane
