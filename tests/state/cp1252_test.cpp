// Windows-1252 in both directions, including the row where it differs from Latin-1.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace tiku {
namespace {

TEST(Cp1252, RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QByteArray back;
    EXPECT_TRUE(ToCp1252(FromCp1252(all), &back));
    EXPECT_EQ(back, all);
}

TEST(Cp1252, MapsTheHighRowAndRefusesWhatItLacks) {
    EXPECT_EQ(FromCp1252(QByteArray("\x80\x96\xE9", 3)), QStringLiteral("\u20AC\u2013\u00E9"));
    QByteArray out;
    EXPECT_FALSE(ToCp1252(QStringLiteral("a\u4E2Db"), &out));
    EXPECT_EQ(out, QByteArray("ab"));
    EXPECT_TRUE(IsCp1252(QStringLiteral("Ålesund – €")));
    EXPECT_FALSE(IsCp1252(QStringLiteral("Łódź")));
}

} // namespace
} // namespace tiku
