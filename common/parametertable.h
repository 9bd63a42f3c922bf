#pragma once
// The one table of the 34 parameters, in the index order hosts see. The controller
// registers from it, the editor's fields carry its ranges, the tests check against it.

#include "common/paramids.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace tolvane {

enum class ParameterKind
{
    Toggle,     ///< SDK Parameter with one step ("Off"/"On")
    List,       ///< SDK StringListParameter
    LinRange,   ///< LinRangeParameter: linear, prints its plain value
    LogRange,   ///< LogRangeParameter: logarithmic between min and max
    Range,      ///< SDK RangeParameter
};

struct ParameterSpec
{
    ParamID id;
    const Steinberg::Vst::TChar* title;
    const Steinberg::Vst::TChar* units;   ///< nullptr: no units given
    ParameterKind kind;
    double minPlain;
    double maxPlain;
    double defaultPlain;                  ///< plain default (list: index)
    int32_t stepCount;
    int32_t precision;                    ///< decimals printed by range parameters
    int32_t flags;                        ///< ParameterInfo flags
    const Steinberg::Vst::TChar* const* listEntries; ///< list parameters only
    int32_t numListEntries;
    double initialNormalized;             ///< value after initialize when it differs from the default, else -1
};

constexpr int kNumZoomFactors = 7;
struct ZoomFactor
{
    const Steinberg::Vst::TChar* title;
    double factor;
};
extern const ZoomFactor kZoomFactors[kNumZoomFactors];

extern const Steinberg::Vst::TChar* const kTypeNames[7];
extern const Steinberg::Vst::TChar* const kOrderNames[4];

/// All 34 parameters in registration (host index) order.
extern const ParameterSpec kParameterTable[kNumParameters];

/// The entry for an identifier, or nullptr.
const ParameterSpec* findParameterSpec (uint32_t id);

} // namespace tolvane
