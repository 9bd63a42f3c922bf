// The parameters as a host lists them from the loaded controller: count, ids, titles, units,
// defaults, step counts and flags against the parameter table, in host index order, and
// getParameterInfo asked for indices that do not exist.

#include "bundlehost.h"

#include "common/parametertable.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <climits>
#include <cmath>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

/// The normalized default a parameter of this table entry reports, worked out from its plain
/// range here rather than by the parameter classes.
double expectedDefault (const tolvane::ParameterSpec& param)
{
    switch (param.kind)
    {
        case tolvane::ParameterKind::Toggle:
            return param.defaultPlain;
        case tolvane::ParameterKind::List:
            return param.defaultPlain / param.stepCount;
        case tolvane::ParameterKind::LogRange:
            return std::log (param.defaultPlain / param.minPlain) / std::log (param.maxPlain / param.minPlain);
        case tolvane::ParameterKind::LinRange:
        case tolvane::ParameterKind::Range:
            return (param.defaultPlain - param.minPlain) / (param.maxPlain - param.minPlain);
    }
    return -1.0;
}

class BundleParameters : public BundleTest
{
};

TEST_F (BundleParameters, HostSeesTheTableInIndexOrder)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->parameterCount (), 34);
    for (int32 index = 0; index < 34; ++index)
    {
        const auto& param = tolvane::kParameterTable[index];
        ParameterInfo info {};
        ASSERT_EQ (instance->controller ()->getParameterInfo (index, info), kResultOk) << index;
        const std::string title = vmeqhost::toUtf8 (info.title, 128);
        SCOPED_TRACE (title);
        EXPECT_EQ (info.id, kHostOrder[index]);
        EXPECT_EQ (info.id, param.id);
        EXPECT_EQ (title, vmeqhost::toUtf8 (param.title));
        EXPECT_EQ (vmeqhost::toUtf8 (info.units, 128), param.units ? vmeqhost::toUtf8 (param.units) : "");
        EXPECT_EQ (vmeqhost::toUtf8 (info.shortTitle, 128), "");
        EXPECT_EQ (info.stepCount, param.stepCount);
        EXPECT_EQ (info.flags, param.flags);
        EXPECT_EQ (info.unitId, kRootUnitId);
        EXPECT_NEAR (info.defaultNormalizedValue, expectedDefault (param), 1e-12);
    }
}

// The defaults and flags as the product documents them, independent of the table above: a table
// entry that drifted would show here.
struct DocumentedParameter
{
    int32 index;
    const char* title;
    double defaultNormalized;
    int32 stepCount;
    int32 flags;
};

const DocumentedParameter kDocumented[] = {
    {0, "Bypass", 0.0, 1, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
    {1, "Zoom", 0.0, 6, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
    {2, "Level", 0.5, 0, ParameterInfo::kCanAutomate},
    {3, "Output", 0.5, 0, ParameterInfo::kCanAutomate},
    {8, "Band5_In", 0.0, 1, ParameterInfo::kCanAutomate},
    {9, "Band1_dB", 0.5, 0, ParameterInfo::kCanAutomate},
    {14, "Band1_Hz", 0.181795, 0, ParameterInfo::kCanAutomate},
    {15, "Band2_Hz", 0.301955, 0, ParameterInfo::kCanAutomate},
    {16, "Band3_Hz", 0.603910, 0, ParameterInfo::kCanAutomate},
    {17, "Band4_Hz", 0.747979, 0, ParameterInfo::kCanAutomate},
    {18, "Band5_Hz", 0.876602, 0, ParameterInfo::kCanAutomate},
    {23, "Band5_Q", 0.477714, 0, ParameterInfo::kCanAutomate},
    {24, "Band1_Type", 0.0, 6, ParameterInfo::kCanAutomate},
    {33, "Band5_Order", 0.0, 3, ParameterInfo::kCanAutomate},
};

TEST_F (BundleParameters, DefaultsStepsAndFlagsAreTheDocumentedOnes)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    for (const auto& expected : kDocumented)
    {
        SCOPED_TRACE (expected.title);
        ParameterInfo info {};
        ASSERT_TRUE (instance->parameterInfo (expected.index, info));
        EXPECT_EQ (vmeqhost::toUtf8 (info.title, 128), expected.title);
        EXPECT_NEAR (info.defaultNormalizedValue, expected.defaultNormalized, 5e-7);
        EXPECT_EQ (info.stepCount, expected.stepCount);
        EXPECT_EQ (info.flags, expected.flags);
    }
}

TEST_F (BundleParameters, ValuesAfterInsertionAreDefaultsExceptTheSlopes)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    // Insertion hands the controller the processor's state, whose start values differ from the
    // registered defaults; the controller shows what the processor plays.
    auto values = parameterValues (*instance);
    ASSERT_EQ (values.size (), 34u);
    auto text = [&] (int32 index) { return instance->parameterText (kHostOrder[index], values[size_t (index)]); };
    EXPECT_EQ (text (0), "Off");
    EXPECT_EQ (text (1), "100%");
    EXPECT_EQ (text (2), "0.00");
    EXPECT_EQ (text (3), "-12.00");
    for (int32 b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b + 1);
        EXPECT_EQ (text (4 + b), "On");
        EXPECT_EQ (text (9 + b), "0.00");
        EXPECT_EQ (text (19 + b), "1.00");
        EXPECT_EQ (text (24 + b), "Bell");
        EXPECT_EQ (text (29 + b), "12");
    }
    EXPECT_EQ (text (14), "80");
    EXPECT_EQ (text (18), "16000");
}

TEST_F (BundleParameters, InfoForAnIndexOutsideTheListIsAResultCode)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    for (int32 index : {-1, 34, 35, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE (index);
        ParameterInfo info {};
        const tresult result = instance->controller ()->getParameterInfo (index, info);
        EXPECT_TRUE (result == kInvalidArgument || result == kResultFalse) << vmeqhost::resultName (result);
    }
}

TEST_F (BundleParameters, ReinitialisedControllerListsTheSameParameters)
{
    auto instance = insert ();
    ASSERT_NE (instance, nullptr);
    auto* controller = instance->controller ();
    ASSERT_EQ (controller->terminate (), kResultOk);
    EXPECT_EQ (controller->getParameterCount (), 0);
    ParameterInfo info {};
    EXPECT_NE (controller->getParameterInfo (0, info), kResultOk);
    ASSERT_EQ (controller->initialize (static_cast<IHostApplication*> (&instance->context ())), kResultOk);
    ASSERT_EQ (controller->getParameterCount (), 34);
    for (int32 index = 0; index < 34; ++index)
    {
        ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);
        EXPECT_EQ (info.id, kHostOrder[index]);
    }
    // The Zoom list did not grow: its last entry is still "200%".
    EXPECT_EQ (instance->parameterText (tolvane::Zoom, 1.0), "200%");
}

} // namespace
} // namespace vmeqbundle
