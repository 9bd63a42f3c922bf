#include "controller/vmeq_controller.h"

#include "controller/eqcurveviewcontroller.h"
#include "controller/rangeparameters.h"
#include "common/displayblock.h"
#include "common/paramids.h"
#include "common/statestream.h"

#include "base/source/fobject.h"
#include "views/viewcreators.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tolvane {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/// True when the zero-terminated UTF-16 text has no unpaired surrogate. The SDK's number
/// scanning converts the text to UTF-8 and throws on such a text.
bool isWellFormedUtf16 (const TChar* text)
{
    for (; *text; ++text)
    {
        const auto unit = static_cast<char16_t> (*text);
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            const auto next = static_cast<char16_t> (text[1]);
            if (next < 0xDC00 || next > 0xDFFF)
                return false;
            ++text;
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
    }
    return true;
}

bool textEquals (const TChar* a, const TChar* b)
{
    for (; *a && *a == *b; ++a, ++b)
    {
    }
    return *a == *b;
}

/// Reads the DisplayBlock of an exchange block without a copy when its memory is aligned
/// for it, else through `scratch`. nullptr for a block that holds no whole DisplayBlock.
const DisplayBlock* displayBlockOf (const DataExchangeBlock& block, DisplayBlock& scratch)
{
    if (block.blockID == InvalidDataExchangeBlockID || !block.data || block.size < kDisplayBlockSize)
        return nullptr;
    if (reinterpret_cast<std::uintptr_t> (block.data) % alignof (DisplayBlock) == 0)
        return static_cast<const DisplayBlock*> (block.data);
    std::memcpy (&scratch, block.data, sizeof (DisplayBlock));
    return &scratch;
}

template <typename Range>
Parameter* makeRangeParameter (const ParameterSpec& entry)
{
    auto* parameter = new Range (entry.title, entry.id, entry.units, entry.minPlain, entry.maxPlain,
                                 entry.defaultPlain, entry.stepCount, entry.flags, kRootUnitId, nullptr);
    parameter->setPrecision (entry.precision);
    return parameter;
}

} // namespace

VMEQ_Controller::VMEQ_Controller () : dataExchange (this) {}

VMEQ_Controller::~VMEQ_Controller ()
{
    // A host that releases us without terminate would otherwise leave the update handler
    // holding this dead object as a dependent of the Zoom parameter.
    withdrawZoomDependency ();
}

FUnknown* VMEQ_Controller::createInstance (void*)
{
    return static_cast<IEditController*> (new VMEQ_Controller);
}

tresult PLUGIN_API VMEQ_Controller::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, IDataExchangeReceiver::iid, IDataExchangeReceiver)
    QUERY_INTERFACE (iid, obj, IEditController::iid, IEditController)
    QUERY_INTERFACE (iid, obj, IEditController2::iid, IEditController2)
    if (FUnknownPrivate::iidEqual (iid, IPluginBase::iid))
    {
        addRef ();
        *obj = static_cast<IPluginBase*> (static_cast<ComponentBase*> (this));
        return kResultOk;
    }
    QUERY_INTERFACE (iid, obj, IConnectionPoint::iid, IConnectionPoint)
    return FObject::queryInterface (iid, obj);
}

void PLUGIN_API VMEQ_Controller::update (FUnknown* changedUnknown, int32 message)
{
    EditControllerEx1::update (changedUnknown, message);

    auto* parameter = FCast<Parameter> (changedUnknown);
    if (!parameter || parameter->getInfo ().id != Zoom)
        return;
    const double plain = parameter->toPlain (parameter->getNormalized ());
    if (!(plain >= 0.0))
        return;
    const auto index = static_cast<size_t> (plain);
    if (index < zoomFactors.size () && editor)
        zoomEditor (zoomFactors[index].factor);
}

void VMEQ_Controller::zoomEditor (double factor)
{
    if (editor)
        editor->setZoomFactor (factor);
}

tresult PLUGIN_API VMEQ_Controller::initialize (FUnknown* context)
{
    // A host context of null passes the base's "already initialised" test every time;
    // registering a second set of 34 parameters would break every index.
    if (parameters.getParameterCount () > 0)
        return kResultFalse;
    const tresult result = EditControllerEx1::initialize (context);
    if (result != kResultOk)
        return result;

    if (zoomFactors.empty ())
        for (const auto& zoom : kZoomFactors)
            zoomFactors.push_back ({zoom.title, zoom.factor});
    registerParameters ();
    return kResultOk;
}

void VMEQ_Controller::registerParameters ()
{
    for (const auto& entry : kParameterTable)
    {
        Parameter* parameter = nullptr;
        switch (entry.kind)
        {
            case ParameterKind::Toggle:
                parameters.addParameter (entry.title, entry.units, entry.stepCount, entry.defaultPlain,
                                         entry.flags, int32 (entry.id), kRootUnitId, nullptr);
                continue;
            case ParameterKind::List:
            {
                auto* list = new StringListParameter (entry.title, entry.id, entry.units, entry.flags,
                                                      kRootUnitId, nullptr);
                if (entry.id == Zoom)
                    for (const auto& zoom : zoomFactors)
                        list->appendString (zoom.title);
                else
                    for (int32 i = 0; i < entry.numListEntries; ++i)
                        list->appendString (entry.listEntries[i]);
                list->getInfo ().defaultNormalizedValue = list->toNormalized (entry.defaultPlain);
                list->setNormalized (list->getInfo ().defaultNormalizedValue);
                if (entry.id == Zoom)
                    list->addDependent (this);
                parameter = list;
                break;
            }
            case ParameterKind::LinRange:
                parameter = makeRangeParameter<LinRangeParameter> (entry);
                break;
            case ParameterKind::LogRange:
                parameter = makeRangeParameter<LogRangeParameter> (entry);
                break;
            case ParameterKind::Range:
                parameter = makeRangeParameter<RangeParameter> (entry);
                break;
        }
        // Values that start away from their registered default (the slope lists).
        if (entry.initialNormalized >= 0.0)
            parameter->setNormalized (entry.initialNormalized);
        parameters.addParameter (parameter);
    }
}

void VMEQ_Controller::withdrawZoomDependency ()
{
    if (Parameter* zoom = parameters.getParameter (Zoom))
        zoom->removeDependent (this);
}

tresult PLUGIN_API VMEQ_Controller::terminate ()
{
    // Before the base releases the parameters: no change notice may reach a released one.
    withdrawZoomDependency ();
    return EditControllerEx1::terminate ();
}

tresult PLUGIN_API VMEQ_Controller::notify (IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    // Both the exchange handler and the base read the attributes without a test.
    if (!message->getAttributes ())
        return kResultFalse;
    if (dataExchange.onMessage (message))
        return kResultOk;
    return EditControllerEx1::notify (message);
}

void VMEQ_Controller::setParametersFrom (const double zoomLevelOutput[3],
                                         const BandParams (&bands)[kNumBands])
{
    const ProcessorState start = processorStartState ();
    setParamNormalized (Zoom, normalizedFromState (zoomLevelOutput[0], start.zoom));
    setParamNormalized (Level, normalizedFromState (zoomLevelOutput[1], start.level));
    setParamNormalized (Output, normalizedFromState (zoomLevelOutput[2], start.output));
    // In is on whenever the stored value is not 0, as the processor counts it (NaN is not 0).
    for (int b = 0; b < kNumBands; ++b)
        setParamNormalized (kBandInFirst + uint32 (b), bands[b].in != 0.0 ? 1.0 : 0.0);
    for (int field = 1; field < BandParams::kNumValues; ++field)
        for (int b = 0; b < kNumBands; ++b)
            setParamNormalized (bandParamId (b, field), normalizedFromState (bands[b][field], start.bands[b][field]));
}

std::vector<ParamValue> VMEQ_Controller::currentValues ()
{
    std::vector<ParamValue> values (kNumParameters);
    for (uint32 id = 0; id < kNumParameters; ++id)
        values[id] = getParamNormalized (id);
    return values;
}

void VMEQ_Controller::announceChangedValues (const std::vector<ParamValue>& before)
{
    // Hosts that keep their own copy of the values (Ardour 7 takes the registered defaults at
    // insertion) would otherwise show, automate and save other values than the processor uses.
    if (componentHandler && currentValues () != before)
        componentHandler->restartComponent (kParamValuesChanged);
}

tresult PLUGIN_API VMEQ_Controller::setComponentState (IBStream* state)
{
    ProcessorState stored;
    if (!readProcessorState (state, stored))
        return kResultFalse;
    const auto before = currentValues ();
    setParamNormalized (Bypass, bypassFromState (stored.bypass) ? 1.0 : 0.0);
    const double zoomLevelOutput[3] = {stored.zoom, stored.level, stored.output};
    setParametersFrom (zoomLevelOutput, stored.bands);
    announceChangedValues (before);
    return kResultOk;
}

tresult PLUGIN_API VMEQ_Controller::setState (IBStream* state)
{
    ControllerState stored;
    if (!readControllerState (state, stored))
        return kResultFalse;
    const auto before = currentValues ();
    const double zoomLevelOutput[3] = {stored.zoom, stored.level, stored.output};
    setParametersFrom (zoomLevelOutput, stored.bands);
    announceChangedValues (before);
    return kResultOk;
}

tresult PLUGIN_API VMEQ_Controller::getState (IBStream* state)
{
    if (!state)
        return kResultFalse;
    ControllerState current;
    current.zoom = getParamNormalized (Zoom);
    current.level = getParamNormalized (Level);
    current.output = getParamNormalized (Output);
    for (int b = 0; b < kNumBands; ++b)
        for (int field = 0; field < BandParams::kNumValues; ++field)
            current.bands[b][field] = getParamNormalized (bandParamId (b, field));
    // A stream that refuses the record gets a failure, so a host never saves half a state
    // believing it whole.
    return writeControllerState (state, current) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API VMEQ_Controller::getParameterInfo (int32 paramIndex, ParameterInfo& info)
{
    // The base indexes its vector with at(), which throws into the host.
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount ())
        return kInvalidArgument;
    return EditControllerEx1::getParameterInfo (paramIndex, info);
}

tresult PLUGIN_API VMEQ_Controller::getUnitInfo (int32 unitIndex, UnitInfo& info)
{
    if (unitIndex < 0 || unitIndex >= getUnitCount ())
        return kResultFalse;
    return EditControllerEx1::getUnitInfo (unitIndex, info);
}

tresult PLUGIN_API VMEQ_Controller::getParamStringByValue (ParamID tag, ParamValue valueNormalized,
                                                           String128 string)
{
    if (!string || std::isnan (valueNormalized))
        return kInvalidArgument;
    // A list indexes its entries with the value unchecked (a negative one throws), and a huge
    // plain value would not fit the text: print what the parameter would hold instead.
    const double held = std::min (1.0, std::max (0.0, valueNormalized));
    return EditControllerEx1::getParamStringByValue (tag, held, string);
}

tresult PLUGIN_API VMEQ_Controller::getParamValueByString (ParamID tag, TChar* string,
                                                           ParamValue& valueNormalized)
{
    if (!string)
        return kInvalidArgument;
    Parameter* parameter = getParameterObject (tag);
    if (!parameter || !isWellFormedUtf16 (string))
        return kResultFalse;

    // A switch prints "On" and "Off"; it takes them back as well as numbers.
    const ParameterSpec* entry = findParameterSpec (tag);
    if (entry && entry->kind == ParameterKind::Toggle)
    {
        if (textEquals (string, u"On") || textEquals (string, u"Off"))
        {
            valueNormalized = textEquals (string, u"On") ? 1.0 : 0.0;
            return kResultOk;
        }
    }

    ParamValue value = 0.0;
    const tresult result = EditControllerEx1::getParamValueByString (tag, string, value);
    if (result != kResultOk)
        return result;
    if (std::isnan (value))
        return kResultFalse;
    // Range parameters limit a number to their range; a switch reads its number as a
    // normalized value and is limited the same way.
    valueNormalized = std::min (1.0, std::max (0.0, value));
    return kResultOk;
}

tresult PLUGIN_API VMEQ_Controller::setParamNormalized (ParamID tag, ParamValue value)
{
    // The parameter limits its value with two comparisons, which NaN passes.
    if (std::isnan (value))
        return kInvalidArgument;
    return EditControllerEx1::setParamNormalized (tag, value);
}

ParamValue PLUGIN_API VMEQ_Controller::plainParamToNormalized (ParamID tag, ParamValue plainValue)
{
    // The parameters convert without a limit (a frequency below 20 Hz even gives NaN), and the
    // base hands an unknown id's plain value back as it is; a host must never get either.
    Parameter* parameter = getParameterObject (tag);
    if (!parameter)
        return 0.0;
    if (std::isnan (plainValue))
        return parameter->getNormalized ();
    const ParamValue lowest = parameter->toPlain (0.0);
    const ParamValue highest = parameter->toPlain (1.0);
    const ParamValue plain = std::clamp (plainValue, std::min (lowest, highest), std::max (lowest, highest));
    const ParamValue normalized = parameter->toNormalized (plain);
    return std::isnan (normalized) ? 0.0 : std::clamp (normalized, 0.0, 1.0);
}

IPlugView* PLUGIN_API VMEQ_Controller::createView (FIDString name)
{
    if (!name || std::strcmp (name, ViewType::kEditor) != 0)
        return nullptr;
    // The module's view creators ("KnobText", "EQ Curve View") must be linked in.
    VSTGUI::registerVelmoraViewCreators ();
    auto* newEditor = new VSTGUI::VST3Editor (this, "view", "VMEQ_editor.uidesc");
    newEditor->setZoomFactor (1.0);
    setKnobMode (Steinberg::Vst::kLinearMode);
    editor = newEditor;
    return newEditor;
}

void VMEQ_Controller::editorDestroyed (EditorView* editorView)
{
    if (editor && static_cast<EditorView*> (editor) == editorView)
        editor = nullptr;
}

void PLUGIN_API VMEQ_Controller::queueOpened (DataExchangeUserContextID, uint32, TBool&) {}

void PLUGIN_API VMEQ_Controller::queueClosed (DataExchangeUserContextID) {}

void PLUGIN_API VMEQ_Controller::onDataExchangeBlocksReceived (DataExchangeUserContextID, uint32 numBlocks,
                                                               DataExchangeBlock* blocks, TBool)
{
    if (numBlocks == 0 || !blocks || curveControllers.empty ())
        return;
    DisplayBlock scratch;
    for (uint32 i = 0; i < numBlocks; ++i)
    {
        const DisplayBlock* block = displayBlockOf (blocks[i], scratch);
        if (!block)
            continue;
        for (size_t c = 0; c < curveControllers.size (); ++c)
            curveControllers[c]->showDisplayBlock (*block);
    }
}

VSTGUI::IController* VMEQ_Controller::createSubController (VSTGUI::UTF8StringPtr name,
                                                           const VSTGUI::IUIDescription*, VSTGUI::VST3Editor*)
{
    if (!name || std::strcmp (name, "EQCurveViewController") != 0)
        return nullptr;
    return new EQCurveViewController<VMEQ_Controller> (this);
}

void VMEQ_Controller::addCurveController (DisplaySink* curveController)
{
    curveControllers.push_back (curveController);
}

void VMEQ_Controller::removeCurveController (DisplaySink* curveController)
{
    auto found = std::find (curveControllers.begin (), curveControllers.end (), curveController);
    if (found != curveControllers.end ())
        curveControllers.erase (found);
}

} // namespace tolvane
