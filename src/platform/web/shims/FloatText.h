// Floats as text for the web build, whose library lacks floating-point to_chars and from_chars:
// the shortest text that reads back as the same value, as the native library writes it.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace floattext {

enum class Style { Plain, Fixed, Scientific };

// The decimal digits (no leading zeros) and the exponent of the first digit.
struct Digits {
    std::string digits;
    int exponent = 0;
};

template <class T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Whole-number arithmetic for a float's shortest digits, wide enough for the floats from about
// 1e-23 up to 1e37 (the rest take the slow way below): on the web the C library's printf and
// strtof work in software long doubles, and a float written into the log each frame cost a
// fifth of a bot game there.
namespace exact {

__extension__ typedef unsigned __int128 Wide;

inline constexpr int kMostTens = 38;

inline Wide tenTo(int n) {
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// `x` times 10^tens times 2^twos, or false where that would not fit.
inline bool scaled(Wide x, int tens, int twos, Wide& out) {
    const Wide limit = ~Wide{0} >> 2;
    if (tens > kMostTens || twos > 120) return false;
    const Wide ten = tenTo(tens);
    if (x != 0 && ten > limit / x) return false;
    x *= ten;
    if (twos > 0 && x > (limit >> twos)) return false;
    out = x << twos;
    return true;
}

// Of a positive, finite float: true with its shortest round-tripping digits (the nearest of
// several, ties to even, as the native library picks), false where the numbers would not fit.
inline bool shortestFloat(float value, Digits& out) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    if (biased == 0 || biased == 0xFF) return false;
    const std::uint64_t m = fraction | 0x800000u;
    // In units of 2^(e2-2): the value and the halfway points to its neighbours, which read
    // back as it when its mantissa is even.
    const int twoPower = biased - 150 - 2;
    const Wide v = Wide{m} << 2;
    const Wide high = v + 2;
    const Wide low = (fraction == 0 && biased > 1) ? v - 1 : v - 2;
    const bool inclusive = (m % 2) == 0;
    const int top = static_cast<int>(std::floor(std::log10(static_cast<double>(value)))) + 1;
    for (int k = top; k >= top - 12; --k) {
        // Multiples of 10^k between the halfway points: D * 10^k * 2^-twoPower.
        const int tens = k < 0 ? -k : 0;
        const int upTwos = twoPower > 0 ? twoPower : 0;
        Wide lowNum, highNum, valueNum, den;
        if (!scaled(low, tens, upTwos, lowNum) || !scaled(high, tens, upTwos, highNum) ||
            !scaled(v, tens, upTwos, valueNum) ||
            !scaled(1, k > 0 ? k : 0, twoPower < 0 ? -twoPower : 0, den))
            return false;
        const Wide first = inclusive ? (lowNum + den - 1) / den : lowNum / den + 1;
        const Wide last = inclusive ? highNum / den : (highNum + den - 1) / den - 1;
        if (first > last) continue;
        Wide nearest = valueNum / den;
        const Wide twice = 2 * (valueNum % den);
        if (twice > den || (twice == den && nearest % 2 == 1)) ++nearest;
        if (nearest < first) nearest = first;
        if (nearest > last) nearest = last;
        std::string digits = std::to_string(static_cast<unsigned long long>(nearest));
        int exponent = k + static_cast<int>(digits.size()) - 1;
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        out = {std::move(digits), exponent};
        return true;
    }
    return false;
}

}  // namespace exact

// The fewest digits that read back as `value` (finite, not zero); of several, the nearest.
template <class T>
Digits shortest(T value) {
    if constexpr (sizeof(T) == sizeof(float)) {
        Digits d;
        if (exact::shortestFloat(std::fabs(value), d)) return d;
    }
    const double v = std::fabs(static_cast<double>(value));
    const int most = std::numeric_limits<T>::max_digits10;
    char text[64];
    for (int count = 1; count <= most; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, v);
        char* e = std::strchr(text, 'e');
        const int exponent = std::atoi(e + 1);
        std::string mantissa;
        for (const char* c = text; c < e; ++c)
            if (*c != '.') mantissa += *c;
        // The correctly rounded digits first, then their neighbours, which can read back where
        // they do not; the nearest that reads back wins.
        long long base = std::atoll(mantissa.c_str());
        bool found = false;
        Digits best;
        double bestGap = 0.0;
        for (long long candidate : {base, base - 1, base + 1}) {
            if (candidate <= 0) continue;
            std::string digits = std::to_string(candidate);
            int exp = exponent + static_cast<int>(digits.size()) - count;
            char probe[64];
            std::snprintf(probe, sizeof probe, "%se%d", digits.c_str(),
                          exp - static_cast<int>(digits.size()) + 1);
            if (readBack<T>(probe) != static_cast<T>(v)) continue;
            const double gap = std::fabs(std::strtod(probe, nullptr) - v);
            if (!found || gap < bestGap) {
                found = true;
                bestGap = gap;
                best = {digits, exp};
            }
        }
        if (found) {
            while (best.digits.size() > 1 && best.digits.back() == '0')
                best.digits.pop_back();
            return best;
        }
    }
    std::snprintf(text, sizeof text, "%.*e", most - 1, v);
    return {std::string(1, text[0]), 0};
}

// A whole number in fixed notation has as many characters padded with zeros as written out
// exactly; of the two the exact one is nearer, so that is the one written.
inline std::string fixedText(const Digits& d, double value) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely on "literal" + string.
        std::string out = "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    if (d.exponent >= n - 1) {
        // A whole number: written exactly.
        if (std::fabs(value) < 1e19)
            return std::to_string(static_cast<unsigned long long>(std::fabs(value)));
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", std::fabs(value));
        return exact;
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

inline std::string scientificText(const Digits& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1, std::string::npos);
    }
    const int e = d.exponent;
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return out + exp;
}

template <class T>
std::string text(T value, Style style) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + (style == Style::Scientific ? "0e+00" : "0");
    const Digits d = shortest(value);
    if (style == Style::Fixed) return sign + fixedText(d, static_cast<double>(value));
    if (style == Style::Scientific) return sign + scientificText(d);
    const std::string fixed = fixedText(d, static_cast<double>(value));
    const std::string scientific = scientificText(d);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

// The longest piece from `first` that reads as a number the way from_chars reads one: no
// leading spaces or plus sign, no hexadecimal. Returns how many characters it took (0: none).
template <class T>
std::size_t read(const char* first, const char* last, T& out, std::errc& ec) {
    std::string piece(first, last);
    ec = std::errc();
    const char* p = piece.c_str();
    if (*p == '-') ++p;
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
          *p == 'n' || *p == 'N') ||
        (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            out = 0;
            return static_cast<std::size_t>(p - piece.c_str()) + 1;
        }
        ec = std::errc::invalid_argument;
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    T value;
    if constexpr (sizeof(T) == sizeof(float))
        value = std::strtof(piece.c_str(), &end);
    else
        value = std::strtod(piece.c_str(), &end);
    const std::size_t used = static_cast<std::size_t>(end - piece.c_str());
    if (used == 0) {
        ec = std::errc::invalid_argument;
        return 0;
    }
    if (errno == ERANGE && std::isinf(value)) {
        ec = std::errc::result_out_of_range;
        return used;
    }
    if (errno == ERANGE && value == 0) {
        ec = std::errc::result_out_of_range;
        return used;
    }
    out = value;
    return used;
}

}  // namespace floattext
