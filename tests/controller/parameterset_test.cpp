// The controller's 34 parameters as a host sees them: order, fields, texts, text input,
// lifecycle, interfaces and the reaction to Zoom.

#include "controllerfixture.h"

#include "common/displayblock.h"
#include "common/paramids.h"
#include "base/source/updatehandler.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <climits>
#include <cmath>
#include <limits>

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Every expected row carries this flag.
constexpr int32 kAuto = ParameterInfo::kCanAutomate;

// Each row is one parameter as getParameterInfo must report it, plus the text its default value
// prints as.
struct Expected
{
    uint32 id;
    std::string title;
    std::u16string units;
    int32 stepCount;
    int32 flags;
    double defaultNormalized;
    std::u16string defaultText;
};

/// What hosts must see, written out from the product's parameter list, independent of the
/// table the controller registers from.
std::vector<Expected> expectedParameters ()
{
    // Rows are pushed in registration order, which is not id order. Index 4..8 holds the In ids
    // 4..8, index 9..13 the dB ids 19..23, index 14..18 the Hz ids 9..13, then Q 14..18, Type
    // 24..28 and Order 29..33.
    std::vector<Expected> e = {
        {0, "Bypass", u"", 1, kAuto | ParameterInfo::kIsBypass, 0.0, u"Off"},
        {1, "Zoom", u"", 6, kAuto | ParameterInfo::kIsList, 0.0, u"50%"},
        {2, "Level", u"dB", 0, kAuto, 0.5, u"0.00"},
        {3, "Output", u"dB", 0, kAuto, 0.5, u"0.00"},
    };
    // For example, band ("Hz", 2) gives "Band2_Hz".
    const auto band = [] (const char* group, int b) { return "Band" + std::to_string (b) + "_" + group; };
    for (int b = 1; b <= 5; ++b)
        e.push_back ({uint32 (3 + b), band ("In", b), u"", 1, kAuto, 0.0, u"Off"});
    // The dB rows come second in registration order but take ids 19..23, so index 9 holds id 19.
    for (int b = 1; b <= 5; ++b)
        e.push_back ({uint32 (18 + b), band ("dB", b), u"dB", 0, kAuto, 0.5, u"0.00"});
    const double hzDefaults[5] = {0.181795, 0.301955, 0.603910, 0.747979, 0.876602};
    const char16_t* hzTexts[5] = {u"80", u"200", u"2000", u"6000", u"16000"};
    for (int b = 1; b <= 5; ++b)
        e.push_back ({uint32 (8 + b), band ("Hz", b), u"Hz", 0, kAuto, hzDefaults[b - 1], hzTexts[b - 1]});
    // All five Q bands share the same default, so one value and one text serve every band.
    for (int b = 1; b <= 5; ++b)
        e.push_back ({uint32 (13 + b), band ("Q", b), u"Q", 0, kAuto, 0.477714, u"1.41"});
    // A step count of 6 gives seven choices, with the first one, "Bell", as the default.
    for (int b = 1; b <= 5; ++b)
        e.push_back ({uint32 (23 + b), band ("Type", b), u"", 6, kAuto, 0.0, u"Bell"});
    // A step count of 3 gives four choices.
    for (int b = 1; b <= 5; ++b)
        e.push_back ({uint32 (28 + b), band ("Order", b), u"", 3, kAuto, 0.0, u"6"});
    return e;
}

using ParameterSet = ControllerFixture;

TEST_F (ParameterSet, HostsSeeTheParametersInRegistrationOrder)
{
    const auto expected = expectedParameters ();
    // Both the controller and the hand-written list must have 34 entries; otherwise the index loop
    // below would read past one of them.
    ASSERT_EQ (controller->getParameterCount (), 34);
    ASSERT_EQ (expected.size (), 34u);
    for (int32 i = 0; i < 34; ++i)
    {
        SCOPED_TRACE (expected[i].title);
        ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfo (i, info), kResultOk);
        EXPECT_EQ (info.id, expected[i].id);
        EXPECT_EQ (ascii (text (info.title)), expected[i].title);
        EXPECT_EQ (text (info.units), expected[i].units);
        EXPECT_EQ (text (info.shortTitle), u"");
        EXPECT_EQ (info.stepCount, expected[i].stepCount);
        EXPECT_EQ (info.flags, expected[i].flags);
        EXPECT_EQ (info.unitId, kRootUnitId);
        EXPECT_NEAR (info.defaultNormalizedValue, expected[i].defaultNormalized, 1e-6);
        // The default must also print as the expected text, which checks the value-to-text mapping
        // at one point for each parameter.
        EXPECT_EQ (valueText (info.id, info.defaultNormalizedValue), expected[i].defaultText);
    }
}

TEST_F (ParameterSet, RegistersEveryEntryOfTheSharedTable)
{
    for (int32 i = 0; i < 34; ++i)
    {
        const ParameterSpec& entry = kParameterTable[i];
        ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfo (i, info), kResultOk);
        EXPECT_EQ (info.id, uint32 (entry.id));
        EXPECT_EQ (text (info.title), text (entry.title));
        EXPECT_EQ (text (info.units), text (entry.units));
        EXPECT_EQ (info.stepCount, entry.stepCount);
        EXPECT_EQ (info.flags, entry.flags);
        // findParameterSpec must return the address of this very table row, so looking up by id
        // reaches the same entry that was registered.
        EXPECT_EQ (findParameterSpec (entry.id), &entry);
    }
}

TEST_F (ParameterSet, ValuesAfterInitialize)
{
    const auto v = values ();
    for (uint32 id = 0; id < kNumParameters; ++id)
    {
        ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfoByTag (id, info), kResultOk);
        // The Order ids 29..33 are the highest ids, so this branch holds only the slopes.
        if (id >= kBandOrderFirst)
        {
            // The slopes start at "12" while reporting "6" as their default.
            EXPECT_DOUBLE_EQ (v[id], 1.0 / 3.0) << id;
            EXPECT_EQ (valueText (id, v[id]), u"12");
        }
        else
        {
            EXPECT_EQ (v[id], info.defaultNormalizedValue) << id;
        }
    }
    // Every In switch starts off.
    for (uint32 b = 0; b < 5; ++b)
        EXPECT_EQ (valueText (kBandInFirst + b, v[kBandInFirst + b]), u"Off");
}

TEST_F (ParameterSet, ZoomList)
{
    const auto& zoom = controller->getZoomFactors ();
    ASSERT_EQ (zoom.size (), 7u);
    const char16_t* titles[7] = {u"50%", u"75%", u"100%", u"125%", u"150%", u"175%", u"200%"};
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ (text (zoom[i].title), titles[i]);
        // Entry i has the factor 0.5 + 0.25i, so i = 2 gives 1.0, which is "100%". The normalized
        // value i/6 selects entry i.
        EXPECT_DOUBLE_EQ (zoom[i].factor, 0.5 + 0.25 * double (i));
        EXPECT_EQ (valueText (Zoom, double (i) / 6.0), titles[i]);
    }
}

struct TextCase
{
    uint32 id;
    double normalized;
    std::u16string text;
};

class ValueTexts : public ControllerFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P (ValueTexts, PrintsTheValue)
{
    EXPECT_EQ (valueText (GetParam ().id, GetParam ().normalized), GetParam ().text);
}

INSTANTIATE_TEST_SUITE_P (
    Lists, ValueTexts,
    ::testing::Values (TextCase {Zoom, 1.0 / 3.0, u"100%"}, TextCase {Zoom, 0.5, u"125%"},
                       TextCase {Zoom, 1.0, u"200%"}, TextCase {Band3_Type, 1.0, u"High Pass"},
                       TextCase {Band3_Type, 3.0 / 7.0, u"L Shelf 12"}, TextCase {Band2_Order, 1.0, u"24"},
                       TextCase {Bypass, 0.5, u"Off"}, TextCase {Bypass, 0.51, u"On"},
                       TextCase {Band1_Hz, 0.5, u"906"}, TextCase {Band1_Q, 0.5, u"1.60"},
                       TextCase {Band4_dB, 0.25, u"-6.00"}, TextCase {Output, 0.0, u"-12.00"},
                       // Outside 0..1 a value prints as the nearest value the parameter can hold.
                       TextCase {Band1_Type, -0.5, u"Bell"}, TextCase {Zoom, -1e9, u"50%"},
                       TextCase {Zoom, 7.0, u"200%"}, TextCase {Level, 1e300, u"12.00"},
                       TextCase {Output, -3.0, u"-12.00"}));

// Each text printed at 0, 0.5 and 1 must parse back to a value inside 0..1 that prints the same
// text.
TEST_F (ParameterSet, EveryTextReadsBackAsItsValue)
{
    for (const auto& entry : kParameterTable)
        for (double n : {0.0, 0.5, 1.0})
        {
            const std::u16string printed = valueText (entry.id, n);
            SCOPED_TRACE (ascii (text (entry.title)) + " at " + std::to_string (n) + ": " + ascii (printed));
            // Starting at -1 means a call that leaves read unset fails the range checks.
            ParamValue read = -1.0;
            std::u16string input = printed;
            ASSERT_EQ (controller->getParamValueByString (entry.id, input.data (), read), kResultOk);
            EXPECT_GE (read, 0.0);
            EXPECT_LE (read, 1.0);
            EXPECT_EQ (valueText (entry.id, read), printed);
            // At 0.5 only the text has to match. A four-step Order parameter, for example, cannot
            // hold 0.5 at all, since 0.5 lies between 1/3 and 2/3.
            if (n != 0.5)
            {
                EXPECT_NEAR (read, n, 1e-9);
            }
        }
}

struct BadText
{
    uint32 id;
    std::u16string text;
};

class RejectedTexts : public ControllerFixture, public ::testing::WithParamInterface<BadText> {};

TEST_P (RejectedTexts, AnswerFalseAndLeaveTheValueAlone)
{
    std::u16string input = GetParam ().text;
    // The value 0.125 is never produced by parsing, so it shows that a refused text leaves read
    // untouched.
    ParamValue read = 0.125;
    EXPECT_EQ (controller->getParamValueByString (GetParam ().id, input.data (), read), kResultFalse);
    EXPECT_EQ (read, 0.125);
}

// Matching is exact: "bell" is refused in lower case, "12 " is refused with a trailing space, and
// "300%" and "48" name no entry in their lists.
INSTANTIATE_TEST_SUITE_P (
    Texts, RejectedTexts,
    ::testing::Values (BadText {Band1_Hz, u""}, BadText {Band1_Hz, u"abc"}, BadText {Band1_Hz, u"nan"},
                       BadText {Level, u"-nan"}, BadText {Output, u"dB"}, BadText {Bypass, u""},
                       BadText {Bypass, u"maybe"}, BadText {Bypass, u"nan"}, BadText {Zoom, u"300%"},
                       BadText {Zoom, u""}, BadText {Band1_Type, u"bell"}, BadText {Band1_Order, u"48"},
                       BadText {Band1_Order, u"12 "},
                       // Unpaired UTF-16 surrogates: the SDK's scanner throws on them.
                       BadText {Band2_Q, std::u16string (1, char16_t (0xD800)) + u"1"},
                       BadText {Band2_Q, std::u16string (1, char16_t (0xDC00))},
                       // Unknown identifiers.
                       BadText {34, u"1"}, BadText {0xFFFFFFFF, u"On"}));

struct LimitedText
{
    uint32 id;
    std::u16string text;
    double normalized;
};

class LimitedTexts : public ControllerFixture, public ::testing::WithParamInterface<LimitedText> {};

// A number beyond the parameter's range parses to the nearest end instead of being refused; an
// in-range number such as "1000" on Band1_Hz maps inside 0..1.
TEST_P (LimitedTexts, NumbersOutsideTheRangeGiveTheNearestEnd)
{
    std::u16string input = GetParam ().text;
    ParamValue read = -1.0;
    ASSERT_EQ (controller->getParamValueByString (GetParam ().id, input.data (), read), kResultOk);
    EXPECT_NEAR (read, GetParam ().normalized, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (
    Texts, LimitedTexts,
    ::testing::Values (LimitedText {Band1_Hz, u"50000", 1.0}, LimitedText {Band1_Hz, u"10", 0.0},
                       LimitedText {Band1_Hz, u"1000", 0.513012}, LimitedText {Band5_dB, u"-99", 0.0},
                       LimitedText {Level, u"1e400", 1.0}, LimitedText {Band3_Q, u"0", 0.0},
                       LimitedText {Bypass, u"5", 1.0}, LimitedText {Bypass, u"-2", 0.0},
                       LimitedText {Band1_In, u"On", 1.0}, LimitedText {Band1_In, u"Off", 0.0}));

// A null text or a NaN value is an invalid argument, while an unknown id is only false. In both
// cases read keeps its 0.25.
TEST_F (ParameterSet, CallsWithoutTextOrWithNaNAreInvalid)
{
    ParamValue read = 0.25;
    EXPECT_EQ (controller->getParamValueByString (Level, nullptr, read), kInvalidArgument);
    EXPECT_EQ (read, 0.25);
    String128 s {};
    EXPECT_EQ (controller->getParamStringByValue (Level, std::nan (""), s), kInvalidArgument);
    EXPECT_EQ (controller->getParamStringByValue (Level, 0.5, nullptr), kInvalidArgument);
    EXPECT_EQ (controller->getParamStringByValue (99, 0.5, s), kResultFalse);
}

TEST_F (ParameterSet, SetParamNormalizedLimitsAndRefusesNaN)
{
    // Values outside 0..1 are accepted and clamped.
    EXPECT_EQ (controller->setParamNormalized (Band1_dB, 1.5), kResultOk);
    EXPECT_EQ (controller->getParamNormalized (Band1_dB), 1.0);
    EXPECT_EQ (controller->setParamNormalized (Band1_dB, -0.5), kResultOk);
    EXPECT_EQ (controller->getParamNormalized (Band1_dB), 0.0);
    // NaN is refused and the previous value, 0.0, stays in place.
    EXPECT_EQ (controller->setParamNormalized (Band1_dB, std::nan ("")), kInvalidArgument);
    EXPECT_EQ (controller->getParamNormalized (Band1_dB), 0.0);
    // Id 34 is one past the last id, 33.
    EXPECT_EQ (controller->setParamNormalized (34, 0.5), kResultFalse);
}

struct PlainCase
{
    uint32 id;
    double plain;
    // For example, -1 means the test expects whatever value the parameter holds after being set to
    // 0.4.
    double normalized; ///< what the host gets; -1: the parameter's current value
};

class PlainToNormalized : public ControllerFixture, public ::testing::WithParamInterface<PlainCase> {};

// Whatever plain value a host converts, the normalized value it gets back is finite and within
// 0..1: out-of-range values give the nearest end, NaN the value the parameter holds.
TEST_P (PlainToNormalized, IsAlwaysANormalizedValue)
{
    const PlainCase& pc = GetParam ();
    // The parameter is set to 0.4 first so that the NaN cases have a known value to fall back on.
    // That value is read back rather than assumed, in case the parameter keeps a different value
    // than the one it was given.
    controller->setParamNormalized (pc.id, 0.4);
    const ParamValue expected = pc.normalized < 0.0 ? controller->getParamNormalized (pc.id) : pc.normalized;
    const ParamValue normalized = controller->plainParamToNormalized (pc.id, pc.plain);
    EXPECT_NEAR (normalized, expected, 1e-12) << "id " << pc.id << ", plain " << pc.plain;
    EXPECT_TRUE (normalized >= 0.0 && normalized <= 1.0) << normalized;
}

constexpr double kPlainNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kPlainInf = std::numeric_limits<double>::infinity ();

// For Type and Zoom the plain value is a list index: Type 3.0 gives 3/6 = 0.5 and Zoom 2.0 gives
// 2/6. The unknown id 99 gives 0.0 even for NaN.
INSTANTIATE_TEST_SUITE_P (
    Values, PlainToNormalized,
    ::testing::Values (PlainCase {Band1_Hz, -5.0, 0.0}, PlainCase {Band1_Hz, 0.0, 0.0},
                       PlainCase {Band1_Hz, 10.0, 0.0}, PlainCase {Band1_Hz, 50000.0, 1.0},
                       PlainCase {Band1_Hz, kPlainInf, 1.0}, PlainCase {Band1_Hz, -kPlainInf, 0.0},
                       PlainCase {Band1_Hz, kPlainNaN, -1.0}, PlainCase {Band1_Hz, 20.0, 0.0},
                       PlainCase {Band1_Hz, 41000.0, 1.0}, PlainCase {Band2_Q, 0.0, 0.0},
                       PlainCase {Band2_Q, 100.0, 1.0}, PlainCase {Band3_dB, -30.0, 0.0},
                       PlainCase {Band3_dB, 6.0, 0.75}, PlainCase {Band1_Type, 1e9, 1.0},
                       PlainCase {Band1_Type, -2.0, 0.0}, PlainCase {Band1_Type, 3.0, 0.5},
                       PlainCase {Band1_Order, 7.0, 1.0}, PlainCase {Zoom, -1.0, 0.0},
                       PlainCase {Zoom, 2.0, 2.0 / 6.0}, PlainCase {Zoom, kPlainNaN, -1.0},
                       PlainCase {Level, 1e300, 1.0}, PlainCase {Bypass, 2.0, 1.0},
                       PlainCase {Bypass, -1.0, 0.0}, PlainCase {Band4_In, kPlainNaN, -1.0},
                       PlainCase {99, 5.0, 0.0}, PlainCase {99, kPlainNaN, 0.0}));

TEST_F (ParameterSet, ParameterInfoOutsideTheIndexRangeIsAnInvalidArgument)
{
    // Indices on both sides of 0..33, including the int32 extremes, must be refused.
    for (int32 index : {-1, 34, 35, INT_MAX, INT_MIN})
    {
        ParameterInfo info {};
        // The id 12345 is set so the test can see that a refused call leaves info untouched.
        info.id = 12345;
        EXPECT_EQ (controller->getParameterInfo (index, info), kInvalidArgument) << index;
        EXPECT_EQ (info.id, 12345u);
    }
    UnitInfo unit {};
    // The controller registers no units, so even index 0 is false.
    EXPECT_EQ (controller->getUnitInfo (0, unit), kResultFalse);
    EXPECT_EQ (controller->getUnitInfo (-1, unit), kResultFalse);
}

TEST (ControllerLifecycle, ParameterInfoBeforeInitializeAndAfterTerminate)
{
    auto controller = Steinberg::owned (new VMEQ_Controller);
    ParameterInfo info {};
    // No parameters exist before initialize, and none remain after terminate.
    EXPECT_EQ (controller->getParameterCount (), 0);
    EXPECT_EQ (controller->getParameterInfo (0, info), kInvalidArgument);
    // A null host context is accepted.
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);
    ASSERT_EQ (controller->terminate (), kResultOk);
    EXPECT_EQ (controller->getParameterInfo (0, info), kInvalidArgument);
}

TEST (ControllerLifecycle, InitializeTerminateInitialize)
{
    HostApplication host;
    auto controller = Steinberg::owned (new VMEQ_Controller);
    ASSERT_EQ (controller->initialize (&host), kResultOk);
    ASSERT_EQ (controller->terminate (), kResultOk);
    EXPECT_EQ (controller->getParameterCount (), 0);
    // terminate clears the parameters but leaves the seven zoom factors in place.
    EXPECT_EQ (controller->getZoomFactors ().size (), 7u);
    ASSERT_EQ (controller->initialize (&host), kResultOk);
    EXPECT_EQ (controller->getParameterCount (), 34);
    EXPECT_EQ (controller->getZoomFactors ().size (), 7u);
    ParameterInfo info {};
    ASSERT_EQ (controller->getParameterInfo (1, info), kResultOk);
    EXPECT_EQ (info.stepCount, 6);
    controller->terminate ();
}

TEST (ControllerLifecycle, ASecondInitializeIsRefusedAndRegistersNothing)
{
    HostApplication host;
    for (FUnknown* context : {static_cast<FUnknown*> (&host), static_cast<FUnknown*> (nullptr)})
    {
        auto controller = Steinberg::owned (new VMEQ_Controller);
        ASSERT_EQ (controller->initialize (context), kResultOk);
        controller->setParamNormalized (Band2_dB, 0.75);
        // A second initialize returns false, with either a host or a null context, and keeps the
        // 34 parameters and the value already edited.
        EXPECT_EQ (controller->initialize (context), kResultFalse);
        EXPECT_EQ (controller->getParameterCount (), 34);
        EXPECT_EQ (controller->getParamNormalized (Band2_dB), 0.75);
        controller->terminate ();
    }
}

TEST (ControllerLifecycle, TheZoomDependencyEndsWithTerminateOrDestruction)
{
    for (bool terminate : {true, false})
    {
        auto controller = Steinberg::owned (new VMEQ_Controller);
        ASSERT_EQ (controller->initialize (nullptr), kResultOk);
        IPtr<Parameter> zoom (controller->getParameterObject (Zoom));
        ASSERT_TRUE (zoom);
        // After initialize, the Zoom parameter has exactly one dependent registered with the
        // update handler.
        EXPECT_EQ (UpdateHandler::instance ()->countDependencies (zoom->unknownCast ()), 1u);
        if (terminate)
            controller->terminate ();
        // This drops the test's reference to the controller; without terminate, the dependency
        // must still end when the controller is destroyed.
        controller = nullptr;
        EXPECT_EQ (UpdateHandler::instance ()->countDependencies (zoom->unknownCast ()), 0u) << terminate;
        // The IPtr keeps the parameter alive past the controller, so this change must notify
        // nobody.
        zoom->setNormalized (1.0); // reaches no destroyed controller
    }
}

TEST (ControllerInterfaces, AnswersTheControllerInterfacesButNotUnitInfo)
{
    auto controller = Steinberg::owned (new VMEQ_Controller);
    struct Answer
    {
        const char* name;
        const TUID& iid;
        bool answered;
    };
    const Answer answers[] = {
        {"IDataExchangeReceiver", IDataExchangeReceiver::iid, true},
        {"IEditController", IEditController::iid, true},
        {"IEditController2", IEditController2::iid, true},
        {"IPluginBase", IPluginBase::iid, true},
        {"IConnectionPoint", IConnectionPoint::iid, true},
        {"FUnknown", FUnknown::iid, true},
        {"IDependent", IDependent::iid, true},
        {"IUnitInfo", IUnitInfo::iid, false},
        {"IAudioProcessor", IAudioProcessor::iid, false},
        {"IComponent", IComponent::iid, false},
    };
    for (const auto& a : answers)
    {
        SCOPED_TRACE (a.name);
        // obj starts non-null so a refused query has to write nullptr itself.
        void* obj = reinterpret_cast<void*> (1);
        // addRef returns the new count, so subtracting 1 gives the current count; release then
        // restores it.
        const uint32 before = controller->addRef () - 1;
        controller->release ();
        const tresult result = controller->queryInterface (a.iid, &obj);
        if (!a.answered)
        {
            EXPECT_EQ (result, kNoInterface);
            EXPECT_EQ (obj, nullptr);
            continue;
        }
        ASSERT_EQ (result, kResultOk);
        ASSERT_NE (obj, nullptr);
        auto* unknown = static_cast<FUnknown*> (obj);
        // The successful query added one reference and this addRef adds another, which gives
        // before + 2; the two releases bring the count back to before.
        EXPECT_EQ (unknown->addRef (), before + 2);
        unknown->release ();
        unknown->release ();
    }
}

TEST (ControllerInterfaces, EveryInterfaceReachesTheSameObject)
{
    auto* created = static_cast<IEditController*> (VMEQ_Controller::createInstance (nullptr));
    ASSERT_NE (created, nullptr);
    IPtr<IPluginBase> base;
    ASSERT_EQ (created->queryInterface (IPluginBase::iid, reinterpret_cast<void**> (&base)), kResultOk);
    // initialize is reached through the IPluginBase pointer, and the IEditController pointer from
    // createInstance must then see the same 34 parameters.
    ASSERT_EQ (base->initialize (nullptr), kResultOk);
    EXPECT_EQ (created->getParameterCount (), 34);

    IDataExchangeReceiver* receiver = nullptr;
    ASSERT_EQ (created->queryInterface (IDataExchangeReceiver::iid, reinterpret_cast<void**> (&receiver)), kResultOk);
    TBool background = false;
    // Opening a queue must leave background false.
    receiver->queueOpened (0, kDisplayBlockSize, background);
    EXPECT_FALSE (background);
    receiver->release ();

    IConnectionPoint* connection = nullptr;
    ASSERT_EQ (created->queryInterface (IConnectionPoint::iid, reinterpret_cast<void**> (&connection)), kResultOk);
    EXPECT_EQ (connection->notify (nullptr), kInvalidArgument);
    connection->release ();

    base->terminate ();
    base = nullptr;
    // The count from createInstance is the last reference left, so release must return 0; neither
    // the receiver query nor the connection query may leave a reference behind.
    EXPECT_EQ (created->release (), 0u);
}

// "editor" itself and the sub-controllers are covered by the editor tests.
TEST (ControllerView, AnswersNoViewForOtherNames)
{
    auto controller = Steinberg::owned (new VMEQ_Controller);
    // Only the exact name "editor" gives a view, so other capitalisations, extra characters and
    // the empty name get none.
    for (const char* name : {"Editor", "", "editor2", " editor", "EDITOR"})
        EXPECT_EQ (controller->createView (name), nullptr) << name;
    EXPECT_EQ (controller->createView (nullptr), nullptr);
    // A sub-controller is refused when no editor is given.
    EXPECT_EQ (controller->createSubController ("eqcurveviewcontroller", nullptr, nullptr), nullptr);
    EXPECT_EQ (controller->createSubController (nullptr, nullptr, nullptr), nullptr);
}

/// Records what the controller asks the editor to do, with a stand-in editor pointer.
class ZoomRecorder : public VMEQ_Controller
{
public:
    // Open sets the protected editor pointer to a non-null value and closed sets it to null;
    // zoomEditor is only called while editor is non-null, as the last test shows.
    void pretendEditorIsOpen (bool open)
    {
        editor = open ? reinterpret_cast<VSTGUI::VST3Editor*> (this) : nullptr;
    }
    // The factors passed to zoomEditor, in call order.
    std::vector<double> zooms;

protected:
    // This records the factor in place of the base class's zoomEditor.
    void zoomEditor (double factor) override { zooms.push_back (factor); }
};

class ZoomReaction : public ::testing::Test
{
protected:
    void SetUp () override { ASSERT_EQ (controller->initialize (nullptr), kResultOk); }
    void TearDown () override { controller->terminate (); }
    IPtr<ZoomRecorder> controller = Steinberg::owned (new ZoomRecorder);
};

TEST_F (ZoomReaction, ZoomChangesRescaleTheOpenEditor)
{
    controller->pretendEditorIsOpen (true);
    // 0.5 selects index 3 of 0..6, so the factor is 0.5 + 0.25 * 3 = 1.25. Then 1.0 gives index 6,
    // which is 2.0, and 0.0 gives index 0, which is 0.5.
    controller->setParamNormalized (Zoom, 0.5);
    controller->setParamNormalized (Zoom, 0.5); // no change, no call
    controller->setParamNormalized (Zoom, 1.0);
    controller->setParamNormalized (Zoom, 0.0);
    EXPECT_EQ (controller->zooms, (std::vector<double> {1.25, 2.0, 0.5}));
}

TEST_F (ZoomReaction, ZoomFromTheStateReachesTheEditor)
{
    controller->pretendEditorIsOpen (true);
    ControllerState state;
    // 4/6 selects index 4, so the factor is 0.5 + 0.25 * 4 = 1.5.
    state.zoom = 4.0 / 6.0;
    auto stream = ControllerFixture::streamOf ({});
    writeControllerState (stream, state);
    // Writing left the stream's position at its end, so it is moved back before setState reads it.
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ (controller->setState (stream), kResultOk);
    EXPECT_EQ (controller->zooms, (std::vector<double> {1.5}));
}

TEST_F (ZoomReaction, NothingReachesAnEditorThatIsNotThere)
{
    // Zoom changes while the editor is closed are not recorded, and opening the editor does not
    // replay them.
    controller->setParamNormalized (Zoom, 0.5);
    controller->pretendEditorIsOpen (true);
    controller->setParamNormalized (Level, 0.9);
    // Updates from Level, from a message and from null must not zoom. Only an update that comes
    // from the Zoom parameter object calls zoomEditor, and it passes the current factor, 1.25.
    controller->update (controller->getParameterObject (Level), IDependent::kChanged);
    auto message = Steinberg::owned (new HostMessage);
    controller->update (message, IDependent::kChanged);
    controller->update (nullptr, IDependent::kChanged);
    EXPECT_TRUE (controller->zooms.empty ());
    controller->update (controller->getParameterObject (Zoom), IDependent::kChanged);
    EXPECT_EQ (controller->zooms, (std::vector<double> {1.25}));
}

} // namespace
} // namespace tolvane::test
