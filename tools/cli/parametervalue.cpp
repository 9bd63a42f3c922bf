/*
 * Turns what a user types into a parameter value. findParameterShape looks a parameter up by title
 * in the controller's info and records its unit, read-only flag, and either its step texts as
 * entries or its plain range and the texts of both ends. readParameterText matches text against
 * those entries, or parses a number with an optional unit suffix, scales kHz and clamps the result
 * to the range. setParameterFromUserText chains the two, converts a plain value to normalized
 * through the controller, then sets the value on the controller and queues it for the processor.
 * Every failure comes back as false with a message in error.
 */
#include "cli/parametervalue.h"

#include "host/hoststrings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqtools {

namespace {

// Lists longer than this are read as numbers, not entries.
constexpr int32 largestList = 64;

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lowerCase (std::string text)
{
    for (char& ch : text)
        ch = static_cast<char> (std::tolower (static_cast<unsigned char> (ch)));
    return text;
}

std::string trimmed (const std::string& text)
{
    // Only spaces and tabs count as blank. Text that is all blank becomes empty; "  5 " becomes
    // "5".
    size_t first = text.find_first_not_of (" \t");
    if (first == std::string::npos)
        return {};
    return text.substr (first, text.find_last_not_of (" \t") - first + 1);
}

// "High Pass", "high-pass" and "highpass" alike.
std::string entryKey (const std::string& text)
{
    std::string key;
    // Lower-cases, then drops spaces, tabs, hyphens and underscores, so all three spellings give
    // "highpass".
    for (char ch : lowerCase (text))
        if (ch != ' ' && ch != '\t' && ch != '-' && ch != '_')
            key += ch;
    return key;
}

bool isDigit (char ch) { return ch >= '0' && ch <= '9'; }

// A decimal number (sign, digits, point, exponent: no hex, "inf" or "nan") and what follows it,
// lower-cased and trimmed.
bool readNumber (const std::string& input, double& value, std::string& suffix)
{
    const std::string text = trimmed (input);
    size_t i = 0;
    // An optional sign, then digits on either side of an optional point.
    if (i < text.size () && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size () && isDigit (text[i]))
        ++i, ++digits;
    if (i < text.size () && text[i] == '.')
    {
        ++i;
        while (i < text.size () && isDigit (text[i]))
            ++i, ++digits;
    }
    // A sign or point with no digit is no number. ".5" and "5." both pass.
    if (digits == 0)
        return false;
    // The exponent is taken only when a digit follows its optional sign. "2e" reads as 2 with
    // suffix "e", which no unit matches.
    if (i < text.size () && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size () && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size () && isDigit (text[j]))
        {
            while (j < text.size () && isDigit (text[j]))
                ++j;
            i = j;
        }
    }
    // strtod sees only the prefix scanned above, so it never reads hex, "inf" or "nan".
    value = std::strtod (text.substr (0, i).c_str (), nullptr);
    suffix = lowerCase (trimmed (text.substr (i)));
    // An overflowing exponent such as "1e999" makes strtod return infinity, which is refused here.
    return std::isfinite (value);
}

// The factor that suffix stands for after a number of this unit, or 0 if it is no spelling of it.
double unitFactor (const std::string& unit, const std::string& suffix)
{
    const std::string lower = lowerCase (unit);
    // A bare number or the unit itself in any case scales by 1. With unit "Hz", "2.5k" and "2.5
    // kHz" both give suffix "k" or "khz" and thus 2500; "20000 Hz" gives 20000.
    if (suffix.empty () || suffix == lower)
        return 1.0;
    if (lower == "hz" && (suffix == "k" || suffix == "khz"))
        return 1000.0;
    return 0.0;
}

std::string numberText (double value)
{
    char text[32];
    // At most ten significant digits, shortest form: 30000 prints as "30000", not "30000.000000".
    std::snprintf (text, sizeof text, "%.10g", value);
    return text;
}

bool isSwitch (const ParameterShape& shape)
{
    // A switch has exactly two entries whose keys are "off" and then "on".
    return shape.entries.size () == 2 && entryKey (shape.entries[0]) == "off" && entryKey (shape.entries[1]) == "on";
}

bool readEntry (const ParameterShape& shape, const std::string& text, ParameterReading& reading)
{
    const std::string key = entryKey (text);
    // Callers pass a shape with entries, so size () - 1 does not wrap. Index i maps to i / last:
    // with three entries index 1 gives 0.5. A single entry gives 0.
    const double last = static_cast<double> (shape.entries.size () - 1);
    auto take = [&] (size_t index) {
        reading.normalized = last > 0 ? static_cast<double> (index) / last : 0.0;
        return true;
    };
    for (size_t i = 0; i < shape.entries.size (); ++i)
        if (!key.empty () && entryKey (shape.entries[i]) == key)
            return take (i);
    if (isSwitch (shape))
    {
        if (key == "yes" || key == "true" || key == "1")
            return take (1);
        if (key == "no" || key == "false" || key == "0")
            return take (0);
        // Numbers other than 1 and 0 are refused for a switch rather than matched against its
        // entries.
        return false;
    }
    // A number alone picks the entry that is that number with a unit: "100" is "100%".
    double value = 0, entryValue = 0;
    std::string suffix, entrySuffix;
    if (!readNumber (text, value, suffix))
        return false;
    for (size_t i = 0; i < shape.entries.size (); ++i)
        if (readNumber (shape.entries[i], entryValue, entrySuffix) && entryValue == value &&
            (suffix.empty () || entryKey (suffix) == entryKey (entrySuffix)))
            return take (i);
    return false;
}

std::string whatItTakes (const ParameterShape& shape)
{
    if (isSwitch (shape))
        return shape.title + " takes " + shape.entries[1] + " or " + shape.entries[0];
    if (!shape.entries.empty ())
    {
        std::string list;
        for (const auto& entry : shape.entries)
            list += (list.empty () ? "" : ", ") + entry;
        // The entries are listed as the controller spells them, joined by ", ".
        return shape.title + " takes one of " + list + " (in any letter case)";
    }
    std::string text = shape.title + " takes a number from " + shape.minimumText + " to " + shape.maximumText;
    if (!shape.unit.empty ())
        text += " " + shape.unit;
    if (lowerCase (shape.unit) == "hz")
        text += " (as 1000, 2.5k or 1 kHz)";
    return text;
}

} // namespace

bool readParameterText (const ParameterShape& shape, const std::string& text, ParameterReading& reading,
                        std::string& error)
{
    error.clear ();
    reading = ParameterReading ();
    // Refused before any parsing, whatever the text.
    if (shape.readOnly)
    {
        error = shape.title + " is read-only";
        return false;
    }
    if (!shape.entries.empty ())
    {
        if (readEntry (shape, text, reading))
            return true;
        error = whatItTakes (shape) + ", not \"" + text + "\"";
        return false;
    }

    double value = 0;
    std::string suffix;
    // A factor of 0 covers both cases: text that is no number, and a suffix that is no spelling of
    // the unit.
    double factor = readNumber (text, value, suffix) ? unitFactor (shape.unit, suffix) : 0.0;
    if (factor == 0.0)
    {
        error = whatItTakes (shape) + ", not \"" + text + "\"";
        // A second try with commas turned into points adds a hint only when that makes the text
        // readable, as "2,5 kHz" becomes "2.5 kHz".
        std::string pointed = text;
        std::replace (pointed.begin (), pointed.end (), ',', '.');
        if (pointed != text && readNumber (pointed, value, suffix) && unitFactor (shape.unit, suffix) != 0.0)
            error += "; decimals take a point, as in \"" + pointed + "\"";
        return false;
    }
    value *= factor;
    const std::string unit = shape.unit.empty () ? "" : " " + shape.unit;
    // The plain value at normalized 0 can exceed the one at 1, so the bounds are ordered before
    // clamping.
    const double low = std::min (shape.minimum, shape.maximum), high = std::max (shape.minimum, shape.maximum);
    reading.plain = std::clamp (value, low, high);
    // Example: range 20 to 20000 Hz, typed "30k". The value 30000 is clamped to 20000, and the
    // message names maximumText because plain is not equal to shape.minimum.
    if (reading.plain != value)
        reading.limited = shape.title + " = " + numberText (value) + unit + " is outside " + shape.minimumText +
                          " .. " + shape.maximumText + unit + "; limited to " +
                          (reading.plain == shape.minimum ? shape.minimumText : shape.maximumText) + unit;
    return true;
}

bool findParameterShape (vmeqhost::PluginInstance& instance, const std::string& title, ParameterShape& shape,
                         std::string& error)
{
    error.clear ();
    // Outputs are reset first, so a failed lookup leaves no fields from an earlier call.
    shape = ParameterShape ();
    // Titles match in any letter case. The first parameter index that matches is taken.
    const std::string wanted = lowerCase (title);
    for (int32 i = 0; i < instance.parameterCount (); ++i)
    {
        ParameterInfo info;
        if (!instance.parameterInfo (i, info) || lowerCase (vmeqhost::toUtf8 (info.title, 128)) != wanted)
            continue;
        shape.id = info.id;
        shape.title = vmeqhost::toUtf8 (info.title, 128);
        shape.unit = vmeqhost::toUtf8 (info.units, 128);
        shape.readOnly = (info.flags & ParameterInfo::kIsReadOnly) != 0;
        // Step counts from 1 to largestList become lists of stepCount + 1 texts, taken at step /
        // stepCount: stepCount 2 reads the texts at 0, 0.5 and 1. Step count 0, or more than
        // largestList steps, is read as numbers over the plain range.
        if (info.stepCount > 0 && info.stepCount <= largestList)
            for (int32 step = 0; step <= info.stepCount; ++step)
                shape.entries.push_back (
                    instance.parameterText (info.id, static_cast<double> (step) / info.stepCount));
        else
        {
            shape.minimum = instance.controller ()->normalizedParamToPlain (info.id, 0.0);
            shape.maximum = instance.controller ()->normalizedParamToPlain (info.id, 1.0);
            shape.minimumText = instance.parameterText (info.id, 0.0);
            shape.maximumText = instance.parameterText (info.id, 1.0);
        }
        return true;
    }
    // The error is the same whether no title matched or a matching one failed parameterInfo.
    error = "no parameter named \"" + title + "\"; velmora-render --help lists them";
    return false;
}

bool setParameterFromUserText (vmeqhost::PluginInstance& instance, const std::string& title, const std::string& text,
                               ParameterShape& shape, ParameterReading& reading, std::string& error)
{
    // find runs first, so shape is filled even when the text is then refused.
    if (!findParameterShape (instance, title, shape, error) || !readParameterText (shape, text, reading, error))
        return false;
    // readEntry already set normalized for lists. A continuous value goes through the controller's
    // own plain-to-normalized conversion.
    if (shape.entries.empty ())
        reading.normalized = instance.controller ()->plainParamToNormalized (shape.id, reading.plain);
    if (!std::isfinite (reading.normalized))
    {
        error = "the plug-in cannot convert " + text + " for " + shape.title;
        return false;
    }
    // The clamped value goes both to the controller and to the processor's next block, so the two
    // agree.
    reading.normalized = std::clamp (reading.normalized, 0.0, 1.0);
    instance.controller ()->setParamNormalized (shape.id, reading.normalized);
    instance.queueChange (shape.id, reading.normalized);
    return true;
}

} // namespace vmeqtools
