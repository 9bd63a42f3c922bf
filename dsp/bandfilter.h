#pragma once
// One EQ band: two cascadable filter sections set from the band's six normalized values.
// Second-order sections are state-variable filters with trapezoidal integrators (the
// topology-preserving-transform form of A. Zavalishin, "The Art of VA Filter Design"); the
// first-order section is the one-pole filter of the same family. All arithmetic is in double
// precision and follows a fixed order of operations, so that the processor, the editor's curve
// and the tests get bit-identical designs.

#include "dsp/bandparams.h"
#include "dsp/filtersection.h"

namespace tolvane {

class BandFilter
{
public:
    FilterSection section1; ///< always in use
    FilterSection section2; ///< used by Low Pass and High Pass "18" and "24" only

    /// Maps the six normalized values (In, Hz, Q, dB, Type, Order) to section settings, writes
    /// them into both sections and designs the section(s) the band uses; `fs` is the design
    /// rate in Hz. States are never touched, so a change takes effect at the next sample.
    /// Indices below 0 (or not a number) become 0, so a negative Type is a Bell and a negative
    /// Order is "6"; a Hz or Q that is not a number becomes its lower limit. [any thread]
    void setParams (double in, double hz, double q, double db, double type, double order, double fs);

    /// The same from one band record. [any thread]
    void setParams (const BandParams& band, double fs)
    {
        setParams (band.in, band.hz, band.q, band.db, band.type, band.order, fs);
    }

    /// Designs one section from its settings: writes w, g, k, a1, a2 and the mix gains, and
    /// lowers `freq` to fs/2 when it is higher or not a number. A section whose `fs` is not a
    /// positive finite rate cannot be designed: it is switched off (`enabled` 0, so it passes its
    /// input and reads magnitude 1) and its coefficients are left as they were. A `type` outside
    /// 0..6 changes no mix gain and sets k = 2/q. [any thread]
    static void designSection (FilterSection& section);

    /// Runs one input sample through the steps that section1's type and order select and
    /// returns the band's output. A section that is off returns its input exactly but its
    /// states still advance. [audio thread, or the owner's thread]
    double tick (double x)
    {
        const int32_t type = section1.type;
        if (type == LowShelf || type == HighShelf)
            return firstOrderStep (section1, x);
        if (type == LowPass || type == HighPass)
        {
            switch (section1.order)
            {
                case Slope12: return secondOrderStep (section1, x);
                case Slope18: return firstOrderStep (section2, secondOrderStep (section1, x));
                case Slope24: return secondOrderStep (section2, secondOrderStep (section1, x));
                default: return firstOrderStep (section1, x); // "6" (and any other index)
            }
        }
        return secondOrderStep (section1, x); // Bell, the 12 dB shelves, any other index
    }

    /// Linear magnitude (1 = 0 dB) of one section's response at `f` Hz, from its designed
    /// coefficients; 1 for a section that is off. f is not limited: above fs/2 the response
    /// repeats mirrored. [any thread]
    static double sectionMagnitude (const FilterSection& section, double f);

    /// Linear magnitude of the whole band at `f` Hz, following the cascade of tick. [any thread]
    double magnitudeAt (double f) const;

    /// The state-variable step (trapezoidal integrators) of one section.
    static double secondOrderStep (FilterSection& s, double x)
    {
        const double diff = x - s.s2;
        const double hp = diff * s.a1 - s.s1 * s.a2;
        const double ghp = s.g * hp;
        const double bp = ghp + s.s1;
        const double gbp = s.g * bp;
        const double lp = gbp + s.s2;
        s.s1 = s.s1 + 2.0 * ghp;
        s.s2 = s.s2 + 2.0 * gbp;
        s.hp = hp;
        s.bp = bp;
        s.lp = lp;
        s.diff = diff;
        s.ghp = ghp;
        s.gbp = gbp;
        return s.enabled == 1 ? s.m0 * hp + s.m1 * bp + s.m2 * lp : x;
    }

    /// The one-pole step of one section; its only state is s2. Leaves bp, ghp and s1 as they were.
    static double firstOrderStep (FilterSection& s, double x)
    {
        const double diff = x - s.s2;
        const double hp = diff / (1.0 + s.g);
        const double ghp = s.g * hp;
        const double lp = ghp + s.s2;
        s.s2 = s.s2 + 2.0 * ghp;
        s.hp = hp;
        s.lp = lp;
        s.diff = diff;
        s.gbp = ghp;
        return s.enabled == 1 ? s.m0 * hp + s.m2 * lp : x;
    }
};

} // namespace tolvane
