// Integer won arithmetic of the estimate: sums and products that fail loudly
// instead of wrapping, and one rounding rule for every division.
#pragma once

#include <QtGlobal>
#include <stdexcept>

namespace quendra::won {

// An amount too large for the estimate's 64-bit arithmetic.
class OverflowError : public std::overflow_error {
public:
    OverflowError() : std::overflow_error("amount out of range") {}
};

inline qint64 add(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result)) throw OverflowError();
    return result;
}

inline qint64 subtract(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result)) throw OverflowError();
    return result;
}

inline qint64 multiply(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_mul_overflow(a, b, &result)) throw OverflowError();
    return result;
}

// numerator ÷ denominator rounded to the nearest integer, halves away from
// zero (2.5 -> 3, -2.5 -> -3), so a refund takes back exactly what the same
// purchase earns. The denominator must be positive.
inline qint64 divideRounded(qint64 numerator, qint64 denominator) {
    if (denominator <= 0) throw std::invalid_argument("divisor must be positive");
    const __int128 n = numerator < 0 ? -__int128(numerator) : __int128(numerator);
    const __int128 quotient = (2 * n + denominator) / (2 * __int128(denominator));
    return numerator < 0 ? -qint64(quotient) : qint64(quotient);
}

}  // namespace quendra::won
