#pragma once
// What a user types for a parameter, read completely or refused with a message that names the
// parameter and what it takes. Numbers may carry the parameter's unit in any case ("-3.5 dB");
// frequencies may also be typed in kHz ("2.5k", "1 kHz", "20000 Hz"). Switches take On/Off,
// Yes/No, True/False or 1/0, lists their entries, all in any letter case ("high pass"), and
// titles are found in any letter case too.

#include "host/plugininstance.h"

#include <string>
#include <vector>

namespace vmeqtools {

/// How one parameter reads text: its title and unit, and either its entries or its plain range.
struct ParameterShape
{
    Steinberg::Vst::ParamID id = 0;
    std::string title;
    std::string unit;
    /// Entries of a switch or list in step order (step i is the normalized i / (size - 1));
    /// empty for a continuous parameter.
    std::vector<std::string> entries;
    double minimum = 0.0, maximum = 1.0; // plain values at normalized 0 and 1
    std::string minimumText, maximumText; // the controller's texts of the two
    bool readOnly = false;
};

/// A value as read: the normalized value, and what was limited to the range (empty if nothing).
struct ParameterReading
{
    double normalized = 0.0;
    double plain = 0.0; // continuous parameters: the plain value after limiting
    std::string limited;
};

/// Reads text for shape. For a continuous parameter `plain` is set and `normalized` is left for
/// the caller (the controller converts). False with error for text that is not wholly a value.
bool readParameterText (const ParameterShape& shape, const std::string& text, ParameterReading& reading,
                        std::string& error);

/// The shape of the parameter titled title (in any letter case), from the controller's info,
/// texts and plain range. False with error for an unknown title. [main thread]
bool findParameterShape (vmeqhost::PluginInstance& instance, const std::string& title, ParameterShape& shape,
                         std::string& error);

/// Reads text for the parameter titled title, gives the value to the controller and queues it for
/// the first block, as a host does when the user types a value. [main thread]
bool setParameterFromUserText (vmeqhost::PluginInstance& instance, const std::string& title, const std::string& text,
                               ParameterShape& shape, ParameterReading& reading, std::string& error);

} // namespace vmeqtools
