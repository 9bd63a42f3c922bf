#pragma once
// Zeroth-order modified Bessel function of the first kind, as used by the Kaiser windows of the
// FIR design and the spectrum analyser.

namespace tolvane {

/// I0(x) summed as its power series sum over k of ((x/2)^k / k!)^2, in double precision.
/// x^2 is formed in the argument's own precision (float for the analyser window, double for the
/// FIR design); the series stops once the term just added is at most 1e-6 of the sum, after at
/// least one term. [any thread]
template <typename Arg>
double besselI0 (Arg x)
{
    const Arg xx = x * x;
    double sum = 1.0;
    double term = 1.0;
    int m = 0;
    do
    {
        m += 2;
        term = term * xx / static_cast<double> (m * m);
        sum = sum + term;
    } while (term > 1e-6 * sum);
    return sum;
}

} // namespace tolvane
