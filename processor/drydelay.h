#pragma once
// The dry input's delay line for Bypass: a first-in-first-out line of doubles, oldest first,
// in fixed storage so that the audio thread never allocates.

namespace tolvane {

struct DryDelay
{
    /// Longest line ever asked for is the decimator latency (17 host samples).
    static constexpr int kCapacity = 32;

    double values[kCapacity] = {}; ///< values[0] is the oldest entry
    int count = 0;

    /// [audio thread] Brings the line to exactly `length` entries: drops the oldest entries
    /// while it is longer, appends 0.0 as the newest while it is shorter.
    void resize (int length)
    {
        if (length < 0)
            length = 0;
        if (length > kCapacity)
            length = kCapacity;
        if (count > length)
        {
            const int drop = count - length;
            for (int i = 0; i < length; ++i)
                values[i] = values[i + drop];
            count = length;
        }
        while (count < length)
            values[count++] = 0.0;
    }
};

} // namespace tolvane
