/*
 * Tests the places table: how many names each zone offset lists and which comes first, that names
 * fit a caption and the Windows-1252 code page, that lookup takes only exact offsets, and how
 * ComparePlaces orders names. PlacesFor returns a zone's names already sorted by ComparePlaces,
 * and PlacesTable holds every entry.
 */
#include "core/clocks/places.h"
#include "platform/cp1252.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tiku {
namespace {

TEST(Places, EveryZoneHasItsCountAndFirstEntry) {
    const struct {
        float offset;
        int count;
        const char16_t* first;
    } zones[] = {
        {-11, 3, u"MIDWAY Is"},      {-10, 9, u"ADAK"},         {-9.5f, 1, u"MARQUESAS Is"},
        {-9, 8, u"ALASKA"},          {-8, 12, u"CALIFORNIA"},   {-7, 17, u"ALBERTA"},
        {-6, 35, u"ALABAMA"},        {-5, 45, u"ATLANTA"},      {-4, 32, u"ANTIGUA"},
        {-3.5f, 2, u"Newfoundland"}, {-3, 14, u"Bns.AIRES"},    {-2, 2, u"FERNANDO dN"},
        {-1, 3, u"AZORES"},          {0, 41, u"ACCRA"},         {1, 75, u"ALBANIA"},
        {2, 49, u"ANKARA"},          {3, 25, u"ADEN"},          {3.5f, 2, u"IRAN"},
        {4, 13, u"ABU DHABI"},       {4.5f, 2, u"AFGHANISTAN"}, {5, 7, u"CHIMKENT"},
        {5.5f, 9, u"BOMBAY"},        {6, 8, u"ALMA-ATA"},       {6.5f, 1, u"COCOS"},
        {7, 13, u"BANGKOK"},         {8, 17, u"BEIJING"},       {9, 8, u"JAPAN"},
        {9.5f, 5, u"ADELAIDE"},      {10, 17, u"AGANA"},        {10.5f, 1, u"LORD HOWE Is"},
        {11, 6, u"MAGADAN"},         {11.5f, 1, u"NORFOLK Is"}, {12, 7, u"AUCKLAND"},
    };
    // The per-zone counts add up to 490, and the whole table has 490 entries, so every entry
    // belongs to one of the 33 offsets listed here.
    int total = 0;
    for (const auto& z : zones) {
        const QStringList names = PlacesFor(z.offset);
        EXPECT_EQ(names.size(), z.count) << z.offset;
        ASSERT_FALSE(names.isEmpty()) << z.offset;
        EXPECT_EQ(names.first(), QString::fromUtf16(z.first)) << z.offset;
        // Strictly ascending under ComparePlaces, so no name repeats within a zone.
        for (int i = 1; i < names.size(); ++i)
            EXPECT_LT(ComparePlaces(names[i - 1], names[i]), 0) << names[i].toStdString();
        total += int(names.size());
    }
    EXPECT_EQ(total, 490);
    EXPECT_EQ(int(PlacesTable().size()), 490); // no entry outside the 33 zones
}

TEST(Places, NamesFitACaptionAndTheSettingsFileCodePage) {
    for (const PlaceEntry& e : PlacesTable()) {
        const QString name = QString::fromUtf16(e.name);
        // Names are at most 14 characters and must all be encodable in Windows-1252.
        EXPECT_LE(name.size(), 14) << name.toStdString();
        EXPECT_TRUE(IsCp1252(name)) << name.toStdString();
    }
    const QStringList bogota = PlacesFor(-5);
    EXPECT_TRUE(bogota.contains(QStringLiteral("BOGOT\u00c1")));
    EXPECT_TRUE(PlacesFor(3.5f).contains(QStringLiteral("TEHR\u00c3N")));
}

TEST(Places, ZoneIsChosenByExactOffset) {
    // Offsets with no zone, -12, 8.5 and 13, give nothing, and 5.05 is not rounded to a nearby
    // zone.
    EXPECT_TRUE(PlacesFor(-12).isEmpty());
    EXPECT_TRUE(PlacesFor(8.5f).isEmpty());
    EXPECT_TRUE(PlacesFor(13).isEmpty());
    EXPECT_TRUE(PlacesFor(5.05f).isEmpty());
    EXPECT_TRUE(PlacesFor(5.5f).contains(QStringLiteral("NEPAL (5:45)")));
    EXPECT_EQ(PlacesFor(-3.5f),
              (QStringList{QStringLiteral("Newfoundland"), QStringLiteral("St JOHN'S")}));
    // Names listed under two zones appear in both.
    for (const char* twice : {"BANGUI", "INDIA", "SEYCHELLES", "TAHITI"}) {
        int zones = 0;
        for (float z : {-10.0f, -9.0f, -4.0f, 1.0f, 2.0f, 4.0f, 5.5f, 7.0f})
            zones += PlacesFor(z).contains(QLatin1String(twice));
        EXPECT_EQ(zones, 2) << twice;
    }
}

TEST(Places, CollationIgnoresCaseAccentsHyphensAndApostrophes) {
    const char16_t* ordered[][2] = {
        {u"Bns.AIRES", u"BRAS\u00cdLIA"}, // case does not count
        {u"BOGOT\u00c1", u"BOSTON"},      // an accented letter sorts as its base letter
        {u"PERU", u"P'SYLVANIA"},         // the apostrophe is passed over
        {u"ULAN BATOR", u"ULAN-UDE"},     // the blank sorts first, the hyphen is passed over
        {u"S.DOMINGO", u"SAN JUAN"},      // points before letters
        {u"SAN JOSE", u"SAN JOS\u00c9"},  // equal but for the accent: plain first
    };
    // Both orders are checked, so each pair must compare with opposite signs, never as equal.
    for (const auto& pair : ordered) {
        const QString a = QString::fromUtf16(pair[0]), b = QString::fromUtf16(pair[1]);
        EXPECT_LT(ComparePlaces(a, b), 0) << a.toStdString() << " / " << b.toStdString();
        EXPECT_GT(ComparePlaces(b, a), 0) << a.toStdString() << " / " << b.toStdString();
    }
}

} // namespace
} // namespace tiku
