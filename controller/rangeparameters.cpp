#include "controller/rangeparameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvane {

using Steinberg::int32;
using Steinberg::Vst::ParamValue;
using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;

namespace {

/// "%.*lf" of the plain value, as ASCII widened to UTF-16. A text that would not fit into the
/// 128 characters (a huge value, a silly precision) empties the string instead of overrunning it.
void printPlainValue (double plain, int32 precision, String128 string)
{
    constexpr int kCapacity = 128;
    char text[kCapacity];
    const int length = std::snprintf (text, sizeof (text), "%.*lf", int (precision), plain);
    if (length <= 0 || length >= kCapacity)
    {
        string[0] = 0;
        return;
    }
    for (int i = 0; i <= length; ++i)
        string[i] = static_cast<TChar> (static_cast<unsigned char> (text[i]));
}

} // namespace

LogRangeParameter::LogRangeParameter (const TChar* title, Steinberg::Vst::ParamID tag,
                                      const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                                      ParamValue defaultValuePlain, int32 stepCount, int32 flags,
                                      Steinberg::Vst::UnitID unitID, const TChar* shortTitle)
: RangeParameter (title, tag, units, minPlain, maxPlain, defaultValuePlain, stepCount, flags, unitID,
                  shortTitle)
{
    // The base converted the default with its linear mapping: our own one was not in place yet.
    info.defaultNormalizedValue = valueNormalized = toNormalized (defaultValuePlain);
}

LogRangeParameter::~LogRangeParameter () = default;

void LogRangeParameter::toString (ParamValue valueNormalized, String128 string) const
{
    printPlainValue (toPlain (valueNormalized), getPrecision (), string);
}

ParamValue LogRangeParameter::toPlain (ParamValue valueNormalized) const
{
    const double low = getMin ();
    const double high = getMax ();
    const double plain = low * std::exp (std::log (high / low) * valueNormalized);
    return std::max (low, std::min (high, plain));
}

ParamValue LogRangeParameter::toNormalized (ParamValue plainValue) const
{
    const double low = getMin ();
    return std::log (plainValue / low) / std::log (getMax () / low);
}

LinRangeParameter::~LinRangeParameter () = default;

void LinRangeParameter::toString (ParamValue valueNormalized, String128 string) const
{
    printPlainValue (toPlain (valueNormalized), getPrecision (), string);
}

} // namespace tolvane
