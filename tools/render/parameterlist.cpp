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
        std::string title, unit, range, fallback;
    };
    std::vector<Row> rows;
    size_t titleWidth = 5, unitWidth = 4, rangeWidth = 5;
    for (int32 i = 0; i < instance.parameterCount (); ++i)
    {
        ParameterInfo info;
        if (!instance.parameterInfo (i, info))
            continue;
        Row row;
        row.title = vmeqhost::toUtf8 (info.title, 128);
        row.unit = vmeqhost::toUtf8 (info.units, 128);
        if (info.stepCount > 0 && info.stepCount <= 16)
        {
            for (int32 step = 0; step <= info.stepCount; ++step)
                row.range += (step ? " | " : "") +
                             instance.parameterText (info.id, static_cast<double> (step) / info.stepCount);
        }
        else
            row.range = instance.parameterText (info.id, 0.0) + " .. " + instance.parameterText (info.id, 1.0);
        row.fallback = "default " + instance.parameterText (info.id, info.defaultNormalizedValue);
        if (info.flags & ParameterInfo::kIsReadOnly)
            row.fallback += ", read-only";
        titleWidth = std::max (titleWidth, row.title.size ());
        unitWidth = std::max (unitWidth, row.unit.size ());
        rangeWidth = std::max (rangeWidth, row.range.size ());
        rows.push_back (row);
    }
    std::string text = "parameters (--set TITLE=VALUE takes plain values as shown):\n";
    char line[512];
    for (const auto& row : rows)
    {
        std::snprintf (line, sizeof line, "  %-*s  %-*s  %-*s  %s\n", static_cast<int> (titleWidth), row.title.c_str (),
                       static_cast<int> (unitWidth), row.unit.c_str (), static_cast<int> (rangeWidth),
                       row.range.c_str (), row.fallback.c_str ());
        text += line;
    }
    return text;
}

} // namespace vmeqrender
