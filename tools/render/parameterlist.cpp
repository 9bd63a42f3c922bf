/*
 * Builds the --help parameter table: a header row, one row per parameter the instance describes,
 * and each column padded to its widest entry. Ranges, entries and starting values are all texts
 * the instance produces from normalized values, so the table shows what the plug-in itself
 * displays.
 */
#include "render/parameterlist.h"

#include "host/hoststrings.h"

#include <algorithm>
#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqrender {

std::string parameterList (vmeqhost::PluginInstance& instance)
{
    struct Row
    {
        std::string title, unit, range, start;
    };
    std::vector<Row> rows {{"name", "unit", "range", "starts at"}};
    size_t titleWidth = 0, unitWidth = 0, rangeWidth = 0;
    for (int32 i = 0; i < instance.parameterCount (); ++i)
    {
        ParameterInfo info;
        // A parameter whose info cannot be read is left out without a message.
        if (!instance.parameterInfo (i, info))
            continue;
        Row row;
        // The ParameterInfo strings hold at most 128 UTF-16 units, hence the limit.
        row.title = vmeqhost::toUtf8 (info.title, 128);
        row.unit = vmeqhost::toUtf8 (info.units, 128);
        // With 1 to 16 steps each entry is listed: stepCount 2 gives normalized 0, 0.5 and 1,
        // three entries. Continuous parameters and those with more steps show only their two ends.
        if (info.stepCount > 0 && info.stepCount <= 16)
        {
            for (int32 step = 0; step <= info.stepCount; ++step)
                row.range += (step ? " | " : "") +
                             instance.parameterText (info.id, static_cast<double> (step) / info.stepCount);
        }
        else
            row.range = instance.parameterText (info.id, 0.0) + " .. " + instance.parameterText (info.id, 1.0);
        // The starting value is the controller's current normalized value, which can differ from
        // the registered default once the controller holds the processor's state.
        row.start = instance.parameterText (info.id, instance.controller ()->getParamNormalized (info.id));
        const std::string registered = instance.parameterText (info.id, info.defaultNormalizedValue);
        if (registered != row.start)
            row.start += " (registered default " + registered + ")";
        if (info.flags & ParameterInfo::kIsReadOnly)
            row.start += ", read-only";
        rows.push_back (row);
    }
    // rows[0] is the header, so the widths cover the column titles as well.
    for (const auto& row : rows)
    {
        titleWidth = std::max (titleWidth, row.title.size ());
        unitWidth = std::max (unitWidth, row.unit.size ());
        rangeWidth = std::max (rangeWidth, row.range.size ());
    }
    std::string text = "parameters (--set NAME=VALUE, names and entries in any letter case):\n";
    char line[512];
    for (const auto& row : rows)
    {
        // %-*s left-aligns each text in a field of the column's width; the last column is not
        // padded, and snprintf cuts a row that exceeds the buffer.
        std::snprintf (line, sizeof line, "  %-*s  %-*s  %-*s  %s\n", static_cast<int> (titleWidth), row.title.c_str (),
                       static_cast<int> (unitWidth), row.unit.c_str (), static_cast<int> (rangeWidth),
                       row.range.c_str (), row.start.c_str ());
        text += line;
    }
    return text;
}

} // namespace vmeqrender
