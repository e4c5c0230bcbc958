/*
 * Checks how ByteText::string words byte counts, by running a table of sizes under US English
 * formatting and restoring the default locale afterwards.
 */
#include "ByteText.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace corvane;

TEST(ByteText, DecimalUnitsFromKilobytesToTerabytes) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::pair<quint64, const char*> cases[] = {
        {0, "0 kB"},
        {400, "0 kB"},
        {500, "1 kB"},
        {999'499, "999 kB"},
        {999'999, "1 MB"},
        {251'658'240, "251.7 MB"},
        {1'000'000'000, "1 GB"},
        {1'288'490'188, "1.29 GB"},
        {1'500'000'000'000, "1.5 TB"},
        {Q_UINT64_C(9'223'372'036'854'775'807), "9,223,372.04 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteText::string(bytes), QString::fromLatin1(text)) << bytes;
    // The largest quint64 must give the same text as the largest qint64, which is the table's last
    // row.
    EXPECT_EQ(ByteText::string(std::numeric_limits<quint64>::max()),
              ByteText::string(quint64(std::numeric_limits<qint64>::max())));
    QLocale::setDefault(saved);
}
