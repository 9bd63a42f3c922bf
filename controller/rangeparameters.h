#pragma once
// The controller's continuous parameters: a logarithmic range (band frequencies and Qs) and
// a linear range that always prints its plain value (Level and band gains).

#include "public.sdk/source/vst/vstparameters.h"

namespace tolvane {

/// Plain value min * (max / min)^n; printed with `precision` decimals, without units.
/// min and max must be greater than 0.
class LogRangeParameter : public Steinberg::Vst::RangeParameter
{
public:
    /// [main thread] Same arguments, in the same order, as the SDK's RangeParameter.
    LogRangeParameter (const Steinberg::Vst::TChar* title, Steinberg::Vst::ParamID tag,
                       const Steinberg::Vst::TChar* units = nullptr,
                       Steinberg::Vst::ParamValue minPlain = 1.,
                       Steinberg::Vst::ParamValue maxPlain = 2.,
                       Steinberg::Vst::ParamValue defaultValuePlain = 1.,
                       Steinberg::int32 stepCount = 0,
                       Steinberg::int32 flags = Steinberg::Vst::ParameterInfo::kCanAutomate,
                       Steinberg::Vst::UnitID unitID = Steinberg::Vst::kRootUnitId,
                       const Steinberg::Vst::TChar* shortTitle = nullptr);
    ~LogRangeParameter () override;

    /// [main thread] The plain value, printed; "" when it cannot be printed.
    void toString (Steinberg::Vst::ParamValue valueNormalized,
                   Steinberg::Vst::String128 string) const override;
    /// [any thread] Limited to min..max: n <= 0 gives min, n >= 1 gives max.
    Steinberg::Vst::ParamValue toPlain (Steinberg::Vst::ParamValue valueNormalized) const override;
    /// [any thread] Not limited: a plain value above max gives more than 1.
    Steinberg::Vst::ParamValue toNormalized (Steinberg::Vst::ParamValue plainValue) const override;

    OBJ_METHODS (LogRangeParameter, RangeParameter)
};

/// The SDK's linear range mapping; prints its plain value whatever its step count.
class LinRangeParameter : public Steinberg::Vst::RangeParameter
{
public:
    /// [main thread] The SDK's RangeParameter constructors, unchanged.
    using RangeParameter::RangeParameter;
    ~LinRangeParameter () override;

    /// [main thread] The plain value, printed; "" when it cannot be printed.
    void toString (Steinberg::Vst::ParamValue valueNormalized,
                   Steinberg::Vst::String128 string) const override;

    OBJ_METHODS (LinRangeParameter, RangeParameter)
};

} // namespace tolvane
