#pragma once
// Lanes of the fast signal path: one channel in a double, or both channels side by side in a
// two-double vector (SSE2 on x86-64). Every operation works lane by lane with IEEE double
// arithmetic, so each lane gives bit for bit what the same expression gives on a double.

#include <cstring>

namespace tolvane {

typedef double Lanes2 __attribute__ ((vector_size (16)));

template <typename V> struct LaneTraits;

template <> struct LaneTraits<double>
{
    static constexpr int kLanes = 1;
    static double splat (double v) { return v; }
    static double load (const double* p) { return *p; }
    static void store (double* p, double v) { *p = v; }
    static double lane (double v, int) { return v; }
};

template <> struct LaneTraits<Lanes2>
{
    static constexpr int kLanes = 2;
    static Lanes2 splat (double v) { return Lanes2 {v, v}; }
    static Lanes2 load (const double* p)
    {
        Lanes2 v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }
    static void store (double* p, Lanes2 v) { std::memcpy (p, &v, sizeof v); }
    static double lane (Lanes2 v, int i) { return v[i]; }
};

} // namespace tolvane
