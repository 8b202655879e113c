// The shipped map and night shading, placed by the window's tables, put night where the sun is
// down: checked against the sun's position at the middle of every hour of every month.
#include "core/daylight/daylight_rules.h"
#include "platform/twips.h"

#include <QDate>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace tiku {
namespace {

// The map's projection, as tools/make_world_art.py draws it.
constexpr double kMapWest = -169.0, kDegPerCol = 360.0 / 199, kMapNorth = 84.0, kDegPerRow = 1.88;
constexpr int kVisibleRows = 75; // above the window's lower border

double deg(double rad) {
    return rad * 180.0 / M_PI;
}
double rad(double deg) {
    return deg * M_PI / 180.0;
}

// Sun's declination and the longitude where it stands overhead (low-precision almanac).
void sun(int year, int month, int day, double hoursUtc, double* decl, double* subLon) {
    const QDate d(year, month, day);
    const double n = d.toJulianDay() - 2451545.0 + (hoursUtc - 12) / 24.0;
    const double meanLon = std::fmod(280.460 + 0.9856474 * n, 360.0);
    const double g = rad(std::fmod(357.528 + 0.9856003 * n, 360.0));
    const double lambda = rad(meanLon + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g));
    const double eps = rad(23.439 - 0.0000004 * n);
    *decl = deg(std::asin(std::sin(eps) * std::sin(lambda)));
    const double ra = deg(std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)));
    const double eot = std::remainder(meanLon - ra, 360.0);
    *subLon = -(15 * (hoursUtc - 12) + eot);
}

double elevation(double lat, double lon, double decl, double subLon) {
    const double s = std::sin(rad(lat)) * std::sin(rad(decl)) +
                     std::cos(rad(lat)) * std::cos(rad(decl)) * std::cos(rad(lon - subLon));
    return deg(std::asin(std::clamp(s, -1.0, 1.0)));
}

TEST(NightShading, NightLiesWhereTheSunIsDownAtEveryHourAndMonth) {
    const QImage map(QStringLiteral(":/assets/world_map.png"));
    const QImage shade(QStringLiteral(":/assets/night_shading.png"));
    ASSERT_EQ(map.size(), QSize(199, 91));
    ASSERT_EQ(shade.size(), QSize(432, 155));

    int samples = 0, wrong = 0, clearlyWrong = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int hour = 0; hour < 24; ++hour) {
            double decl, subLon;
            sun(2027, month, 15, hour + 0.5, &decl, &subLon);
            const int left = tw(ShadingLeftForHour(hour)), top = tw(ShadingTopForMonth(month));
            for (int v = 0; v < kVisibleRows; v += 2) {
                const double lat = kMapNorth - (v + 0.5) * kDegPerRow;
                if (std::abs(lat) > 60) continue;
                for (int u = 0; u < map.width(); u += 3) {
                    const double lon = kMapWest + (u + 0.5) * kDegPerCol;
                    const double elev = elevation(lat, lon, decl, subLon);
                    const QPoint s(u - left, v - top);
                    const int alpha = shade.rect().contains(s) ? qAlpha(shade.pixel(s)) : 0;
                    const bool night = elev < -0.833, shownNight = alpha >= 75;
                    ++samples;
                    if (night != shownNight) {
                        ++wrong;
                        // A sliding picture cannot be exact; far from the terminator it must be.
                        if (std::abs(elev) > 25) {
                            ++clearlyWrong;
                            ADD_FAILURE() << "month " << month << " hour " << hour << " lat " << lat
                                          << " lon " << lon << " sun " << elev;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(clearlyWrong, 0);
    EXPECT_LT(double(wrong) / samples, 0.05) << wrong << " of " << samples;
}

TEST(NightShading, LandIsOpaqueAndTheSeaLetsTheBackgroundThrough) {
    const QImage map(QStringLiteral(":/assets/world_map.png"));
    auto at = [&](double lat, double lon) {
        return qAlpha(
            map.pixel(int((lon - kMapWest) / kDegPerCol), int((kMapNorth - lat) / kDegPerRow)));
    };
    EXPECT_EQ(at(0, 20), 255);    // central Africa
    EXPECT_EQ(at(-25, 135), 255); // Australia
    EXPECT_EQ(at(45, -100), 255); // North America
    EXPECT_EQ(at(0, -140), 0);    // Pacific
    EXPECT_EQ(at(-30, 80), 0);    // Indian Ocean
    EXPECT_EQ(at(35, -40), 0);    // Atlantic
}

} // namespace
} // namespace tiku
