// career.dat: decoding any bytes, the example files, writing back, and what
// happens to stocks too large for their digits.
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "race/career.h"
#include "race/options.h"
#include "save/save.h"
#include "tests/menu_state.h"

namespace {

struct Career {
    int missiles, difficulty, autoAcc, boosts, unlocked, ship, race;
    bool operator==(const Career&) const = default;
};

Career current() {
    return {career.careerMissiles, options.difficulty, options.autoAccelerate, career.careerBoosts,
            career.shipsUnlocked,  career.shipIndex,   career.careerRace};
}

void setCareer(const Career& c) {
    career.careerMissiles = c.missiles;
    options.difficulty = c.difficulty;
    options.autoAccelerate = c.autoAcc;
    career.careerBoosts = c.boosts;
    career.shipsUnlocked = c.unlocked;
    career.shipIndex = c.ship;
    career.careerRace = c.race;
}

const Career defaults{0, 2, 1, 0, 1, 1, 0};
// Something other than the defaults, so a decode that changes nothing shows.
const Career scrambled{7, 3, 0, 44, 5, 4, 30};

Career decode(const std::string& text) {
    setCareer(scrambled);
    decodeCareerFile(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return current();
}

std::string encode() {
    char text[9];
    careerText(text);
    return std::string(text, 9);
}

std::ostream& operator<<(std::ostream& out, const Career& c) {
    return out << "{" << c.missiles << "," << c.difficulty << "," << c.autoAcc << "," << c.boosts
               << "," << c.unlocked << "," << c.ship << "," << c.race << "}";
}

TEST(CareerFile, DecodesTextsAsTheGameDoes) {
    MenuStateGuard guard;
    struct Case {
        const char* name;
        std::string text;
        Career expected;
    } cases[] = {
        {"example", "441225327", {3, 3, 0, 12, 4, 2, 17}},
        {"defaults", "132102210", defaults},
        {"empty file", "", defaults},
        {"trailing line end", "441225327\n", defaults},
        {"sign", "+441225327", defaults},
        {"space", "441225327 ", defaults},
        {"letter", "44122532x", defaults},
        {"digit 0 in one-digit fields", "000000000", defaults},
        {"difficulty digit 1 gives Easy-1 which stays", "112102210", {0, 0, 1, 0, 1, 1, 0}},
        {"short text is a small number", "27", {0, 2, 1, 0, 1, 1, 17}},
        // The second read of a line replaces the first when there is more.
        {"second line wins", "garbage\n441225327", {3, 3, 0, 12, 4, 2, 17}},
        {"second line with its own line end", "x\n441225327\n", defaults},
        // 14 characters per read: the last digit alone is read second.
        {"long line, second chunk", "441225327000001", defaults},
        {"long line, valid second chunk", "xxxxxxxxxxxxxx441225327", {3, 3, 0, 12, 4, 2, 17}},
        // Digits above the nine fields do not matter.
        {"ten digits", "9441225327", {3, 3, 0, 12, 4, 2, 17}},
        {"nul ends the text",
         std::string("4412\0"
                     "25327",
                     10),
         {0, 2, 1, 0, 3, 3, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.text), c.expected) << c.name;
    }
}

TEST(CareerFile, TheExampleIsWrittenBackUnchanged) {
    MenuStateGuard guard;
    decode("441225327");
    EXPECT_EQ(encode(), "441225327");
    setCareer(defaults);
    EXPECT_EQ(encode(), "132102210");
}

// A career race or ship count beyond the tables would index past them.
TEST(CareerFile, RaceAndShipCountStayInsideTheTables) {
    MenuStateGuard guard;
    EXPECT_EQ(decode("132109999").race, finalRace);
    EXPECT_EQ(decode("132109910").unlocked, 6);
    EXPECT_EQ(decode("132102247").race, finalRace);
    EXPECT_EQ(decode("132102246").race, finalRace);
    EXPECT_EQ(decode("132102245").race, 35);
}

// Stocks above what the digits hold are written as the largest value the
// field holds; neighbouring fields keep their digits.
TEST(CareerFile, OverflowingStocksAreStoredAtTheirLargestValue) {
    MenuStateGuard guard;
    struct Case {
        Career state;
        const char* text;
    } cases[] = {
        {{8, 2, 1, 89, 1, 1, 0}, "932992210"},   {{9, 2, 1, 0, 1, 1, 0}, "932102210"},
        {{250, 2, 1, 0, 1, 1, 0}, "932102210"},  {{0, 2, 1, 90, 1, 1, 0}, "132992210"},
        {{0, 2, 1, 1000, 3, 2, 5}, "132994315"}, {{12, 1, 0, 150, 6, 6, 36}, "921997746"},
    };
    for (const Case& c : cases) {
        setCareer(c.state);
        EXPECT_EQ(encode(), c.text) << c.state;
    }
}

// Any bytes: no crash (ASan), values inside what the game can use, and the
// state written back reads as the same state.
TEST(CareerFile, AnyBytesDecodeToAUsableState) {
    MenuStateGuard guard;
    std::mt19937 rng(2029);
    const std::string alphabet = "0123456789\n\r -+x";
    for (int i = 0; i < 20000; ++i) {
        std::string text(rng() % 40, '\0');
        for (char& c : text) {
            c = i % 2 == 0 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
        }
        Career c = decode(text);
        ASSERT_GE(c.missiles, 0) << i;
        ASSERT_LE(c.missiles, 8);
        ASSERT_GE(c.difficulty, 0);
        ASSERT_LE(c.difficulty, 8);
        ASSERT_GE(c.boosts, 0);
        ASSERT_LE(c.boosts, 89);
        ASSERT_GE(c.unlocked, 1);
        ASSERT_LE(c.unlocked, 6);
        ASSERT_GE(c.ship, 1);
        ASSERT_GE(c.race, 0);
        ASSERT_LE(c.race, finalRace);
        std::string written = encode();
        ASSERT_EQ(decode(written), c) << written;
    }
}

} // namespace
