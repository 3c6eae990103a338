// Sense of speed: as the ship moves, the verge or wall just outside the road
// edge must pass from light to dark and back once per segment (or once per
// pair of segments, where an environment alternates them), strongly enough
// to see in every environment on both layouts. The frames are the game's own,
// drawn from the committed bitmaps on a straight open road at constant speed.
//
// For every screen row beside the road, the patch's lightness (CIE L*, 0 to
// 100, the scale on which equal steps look equal) is followed over the
// frames, and the strength of its swing at the segment rate is measured: the
// amplitude of that frequency in the row's series. A texture that only
// carries noise swings a little at every rate; a band that alternates light
// and dark per segment swings strongly at this one.
//
// The same frames also show whether a dark road reads darker than its sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "race/options.h"
#include "race/race.h"
#include "race/simulation.h"
#include "render/render.h"
#include "tests/race_view_fixture.h"

namespace {

using raceview::Device;

constexpr int subStep = 2; // tenths of a segment per frame
constexpr int framesPerSegment = 10 / subStep;
constexpr int frames = 8 * framesPerSegment; // four pairs of segments
constexpr int patchWidth = 8;                // pixels beside the road, each side
constexpr int edgeGap = 4;                   // pixels left clear of the road's edge and kerb

double lightness(double y) {
    const double f = y > 216.0 / 24389.0 ? std::cbrt(y) : (24389.0 / 27.0 * y + 16.0) / 116.0;
    return 116.0 * f - 16.0;
}

// Amplitude of the component of `series` that repeats every `period` frames.
double amplitudeAt(const std::vector<double>& series, int period) {
    std::complex<double> sum;
    const double pi = std::acos(-1.0);
    for (size_t t = 0; t < series.size(); ++t) {
        sum += series[t] * std::polar(1.0, -2.0 * pi * static_cast<double>(t) / period);
    }
    return 2.0 * std::abs(sum) / static_cast<double>(series.size());
}

class SenseOfSpeed : public raceview::RealBitmaps {
  protected:
    // A race in `environment` on a straight road of open segments. (Inside
    // a tunnel the road is flanked by the same lower walls.)
    static void straightRace(int environment) {
        startRace(0, 151, 1000, environment);
        for (int i = 0; i < trackCapacity; ++i) {
            race.segCenterX[i] = 0;
            race.segStyle[i] = 0;
        }
        race.viewSkew = 0;
        race.raceSeconds = 10;
        options.collisionsOn = 0;
    }

    // The frame with the player `p` tenths of a segment along the road.
    static void frameAt(int p) {
        race.viewStart = p / 10;
        race.playerDistance = p / 10;
        race.shipSegment[1] = p / 10;
        race.shipSubPos[1] = static_cast<float>(p % 10);
        race.shipLateral[1] = 0;
        refreshView();
        drawRaceFrameAndTestContacts();
    }

    // Mean luminance of the patch beside the road on screen row y (left or
    // right), or a negative value where the patch leaves the screen.
    static double patchLuminance(int y, bool right) {
        const float projected = static_cast<float>(y + (layout.layoutShift != 0 ? 35 : 0));
        const int edge = roadEdge(0, projected, right ? 1 : 0);
        const int first = right ? edge + edgeGap : edge - edgeGap - patchWidth;
        if (first < 0 || first + patchWidth > layout.screenWidth) {
            return -1.0;
        }
        double sum = 0;
        for (int x = first; x < first + patchWidth; ++x) {
            sum += raceview::luminanceOf(raceview::pixel(x, y));
        }
        return sum / patchWidth;
    }

    // Mean luminance of the road on screen row y, its edge lines and kerbs
    // left out; negative where the row holds no road.
    static double roadLuminance(int y) {
        const float projected = static_cast<float>(y + (layout.layoutShift != 0 ? 35 : 0));
        const int left = std::max(0, roadEdge(0, projected, 0));
        const int right = std::min(layout.screenWidth, roadEdge(0, projected, 1));
        const int inset = (right - left) / 8;
        double sum = 0;
        int n = 0;
        for (int x = left + inset; x < right - inset; ++x, ++n) {
            sum += raceview::luminanceOf(raceview::pixel(x, y));
        }
        return n > 0 ? sum / n : -1.0;
    }
};

TEST_F(SenseOfSpeed, SidesOfTheRoadPassLightAndDarkEverySegment) {
    for (const Device& d : raceview::devices) {
        useDevice(d);
        // Rows from just below the horizon down to the view's bottom.
        const int top = static_cast<int>(depthRow(17.0f)) - (d.shift != 0 ? 35 : 0) + 2;
        for (int e = 0; e < raceview::environmentTotal; ++e) {
            const std::string where = std::string(d.name) + " " + raceview::environmentNames[e];
            SCOPED_TRACE(where);
            straightRace(e);
            std::vector<std::vector<double>> series(static_cast<size_t>(2 * d.viewBottom));
            for (int t = 0; t < frames; ++t) {
                frameAt(200 + subStep * t);
                for (int y = top; y < d.viewBottom; ++y) {
                    for (int side = 0; side < 2; ++side) {
                        const double lum = patchLuminance(y, side == 1);
                        if (lum >= 0) {
                            series[static_cast<size_t>(2 * y + side)].push_back(lightness(lum));
                        }
                    }
                }
            }
            std::vector<double> swings;
            for (const std::vector<double>& s : series) {
                if (static_cast<int>(s.size()) == frames) {
                    swings.push_back(std::max(amplitudeAt(s, framesPerSegment),
                                              amplitudeAt(s, 2 * framesPerSegment)));
                }
            }
            ASSERT_GE(swings.size(), 20u) << "too few rows beside the road";
            std::sort(swings.begin(), swings.end());
            const double median = swings[swings.size() / 2];
            std::printf("%-20s rows %3zu  swing at the segment rate: median %5.1f L*\n",
                        where.c_str(), swings.size(), median);
            EXPECT_GE(median, 7.0);
        }
    }
}

// Where an environment's art lays a darker road between lighter verges or
// walls (asphalt between banks, Winter Park's packed snow between its straw
// bales), the road must read as a darker band: its mean lightness clearly
// below that just beside it.
TEST_F(SenseOfSpeed, DarkRoadsReadDarkerThanTheirSides) {
    const int darkRoads[] = {1, 3, 4, 8, 9}; // Dakhonhill, Zeroxan, Midwest, Salthiem, Winter Park
    for (const Device& d : raceview::devices) {
        useDevice(d);
        const int top = static_cast<int>(depthRow(17.0f)) - (d.shift != 0 ? 35 : 0) + 2;
        for (int e : darkRoads) {
            const std::string where = std::string(d.name) + " " + raceview::environmentNames[e];
            SCOPED_TRACE(where);
            straightRace(e);
            double road = 0, sides = 0;
            int roadRows = 0, sideRows = 0;
            for (int t = 0; t < frames; t += framesPerSegment / 2) {
                frameAt(200 + subStep * t);
                for (int y = top; y < d.viewBottom; ++y) {
                    const double r = roadLuminance(y);
                    if (r >= 0) {
                        road += lightness(r);
                        ++roadRows;
                    }
                    for (bool right : {false, true}) {
                        const double s = patchLuminance(y, right);
                        if (s >= 0) {
                            sides += lightness(s);
                            ++sideRows;
                        }
                    }
                }
            }
            ASSERT_GT(roadRows, 20);
            ASSERT_GT(sideRows, 20);
            road /= roadRows;
            sides /= sideRows;
            std::printf("%-20s road %5.1f L*  beside it %5.1f L*\n", where.c_str(), road, sides);
            EXPECT_LE(road, sides - 6.0);
        }
    }
}

} // namespace
