#include "ByteText.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

struct Unit {
    const char* symbol;
    double size;
    int fractionDigits; // fewer digits for small units, as the platform's formatter shows them
};

constexpr std::array<Unit, 4> kUnits{{
    {"kB", 1e3, 0},
    {"MB", 1e6, 1},
    {"GB", 1e9, 2},
    {"TB", 1e12, 2},
}};

} // namespace

QString ByteText::string(quint64 bytes) {
    const quint64 clamped = std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()));
    const double count = double(clamped);
    std::size_t unit = 0;
    // The largest unit in which the rounded amount stays below 1,000; terabytes hold the rest.
    while (unit + 1 < kUnits.size()) {
        const double scale = std::pow(10.0, kUnits[unit].fractionDigits);
        if (std::round(count / kUnits[unit].size * scale) / scale < 1000.0)
            break;
        ++unit;
    }
    const Unit& u = kUnits[unit];
    const double scale = std::pow(10.0, u.fractionDigits);
    const double amount = std::round(count / u.size * scale) / scale;
    QString number = QLocale().toString(amount, 'f', u.fractionDigits);
    // "2.00 GB" reads as "2 GB" and "1.50 GB" as "1.5 GB".
    if (u.fractionDigits > 0) {
        const QString point = QLocale().decimalPoint();
        while (number.endsWith(QLatin1Char('0')) && number.contains(point))
            number.chop(1);
        if (number.endsWith(point))
            number.chop(point.size());
    }
    return number + QLatin1Char(' ') + QLatin1String(u.symbol);
}

} // namespace corvane
