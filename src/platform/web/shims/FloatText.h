// Floats as text for the web build, whose library lacks floating-point to_chars and from_chars:
// the shortest text that reads back as the same value, as the native library writes it.
#pragma once

#include <cerrno>
#include <cmath>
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

// The fewest digits that read back as `value` (finite, not zero); of several, the nearest.
template <class T>
Digits shortest(T value) {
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
