// The career: its tables, the unlocks they imply, the reward rules, and a
// championship race won through the race's own test hook.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "race/career.h"
#include "race/environments.h"
#include "race/options.h"
#include "race/race.h"
#include "race/simulation.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "tests/menu_state.h"

namespace {

TEST(CareerTables, TracksUnlockAfterTheListedWins) {
    std::set<int> unlockingWins;
    for (int r = 0; r < finalRace; ++r) {
        if (unlockedTracks(r + 1) != unlockedTracks(r)) {
            unlockingWins.insert(r);
        }
        EXPECT_GE(unlockedTracks(r + 1), unlockedTracks(r));
    }
    EXPECT_EQ(unlockingWins, (std::set<int>{0, 3, 6, 11, 16, 19, 22, 25, 29}));
    EXPECT_EQ(unlockedTracks(0), 0);
    EXPECT_EQ(unlockedTracks(finalRace), 9);
}

TEST(CareerTables, RaceEntries) {
    struct Case {
        int r;
        RaceType type;
        int environment, firstPilot;
        const char *label, *name;
    } cases[] = {
        {0, NormalRace, 1, 0, "0/ 35", "Exam"},
        {6, Pursuit, 2, 4, "6/ 35", "You VS Zubrin"},
        {10, Pursuit, 2, 20, "10/ 35", "You VS Grondel"},
        {19, NormalRace, 6, 12, "19/ 35", "Pro Contest 2029 (1)"},
        {21, NormalRace, 2, 13, "21/ 35", "New Year's race"},
        {35, Pursuit, 8, 26, "35/ 35", "You VS Brundax"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(careerRaceType(c.r), c.type) << c.r;
        EXPECT_EQ(careerEnvironment(c.r), c.environment) << c.r;
        EXPECT_EQ(careerFirstPilot(c.r), c.firstPilot) << c.r;
        EXPECT_STREQ(careerRaceLabel(c.r), c.label);
        EXPECT_STREQ(careerRaceName(c.r), c.name);
    }
    // Pursuits are the duels against named rivals, and only they.
    for (int r = 0; r < finalRace; ++r) {
        bool duel = std::string(careerRaceName(r)).rfind("You VS ", 0) == 0;
        EXPECT_EQ(careerRaceType(r) == Pursuit, duel) << r;
    }
}

TEST(CareerTables, TheFinalDrawsItsEnvironmentFromTheGenerator) {
    EXPECT_EQ(careerRaceType(finalRace), InfiniteRace);
    EXPECT_STREQ(careerRaceName(finalRace), "GO FURTHER!");
    gameSrand(77);
    int expected = gameRand() % 9 + 1;
    int second = gameRand();
    gameSrand(77);
    EXPECT_EQ(careerEnvironment(finalRace), expected);
    EXPECT_EQ(gameRand(), second); // exactly one draw
}

TEST(CareerTables, OutsideTheTables) {
    for (int r : {-1, 37, 90}) {
        EXPECT_EQ(careerRaceType(r), r);
        EXPECT_EQ(careerEnvironment(r), r);
        EXPECT_EQ(careerFirstPilot(r), r);
        EXPECT_EQ(unlockedTracks(r), r);
        EXPECT_STREQ(careerRaceName(r), "");
    }
    EXPECT_EQ(careerPilotShip(37), 37);
    EXPECT_STREQ(pilotName(27), "");
    EXPECT_STREQ(trackName(environmentCount + 1), "");
}

TEST(CareerTables, PilotsShipsAndTracks) {
    const int shipOf[37] = {1, 2, 3, 4, 5, 6, 1, 2, 6, 3, 5, 6, 1, 2, 3, 4, 6, 1, 6,
                            2, 3, 4, 5, 6, 1, 2, 6, 3, 5, 6, 1, 2, 3, 4, 5, 6, 2};
    for (int p = 0; p < 37; ++p) {
        EXPECT_EQ(careerPilotShip(p), shipOf[p]) << p;
    }
    EXPECT_STREQ(pilotName(0), "TORVEX");
    EXPECT_STREQ(pilotName(10), "TKV");
    EXPECT_STREQ(pilotName(26), "BRUNDAX");
    EXPECT_STREQ(trackName(0), "Random");
    EXPECT_STREQ(trackName(6), "Zone 528");
    EXPECT_STREQ(trackName(10), "Winter Park");
    EXPECT_EQ(shipThirdBar[1], 60);
    EXPECT_EQ(shipThirdBar[6], 30);
}

class Reward : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    void SetUp() override {
        menu.inMenus = 0;
        menu.menuPage = CareerMenu;
        career.careerBoosts = 0;
        career.careerMissiles = 0;
    }
    // The random reward the next draw gives: 2 boosts, 3 missiles.
    static int nextRandomReward(unsigned seed) {
        gameSrand(seed);
        int kind = gameRand() % 3 < 2 ? 2 : 3;
        gameSrand(seed);
        return kind;
    }
};

TEST_F(Reward, ChampionshipWinsGiveShipsAtTheThresholds) {
    struct Case {
        int race, unlocked, kind, unlockedAfter;
    } cases[] = {
        {5, 1, 0, 1},  {6, 1, 1, 2},  {7, 2, 0, 2},  {12, 2, 1, 3}, {18, 3, 1, 4},
        {24, 4, 1, 5}, {30, 5, 1, 6}, {30, 6, 0, 6}, {36, 6, 0, 6}, {12, 1, 1, 2},
    };
    for (const Case& c : cases) {
        career.careerRace = c.race;
        career.shipsUnlocked = c.unlocked;
        menu.menuPage = CareerMenu;
        menu.menuCursor = 0;
        careerReward();
        EXPECT_EQ(career.rewardKind, c.kind) << c.race << " " << c.unlocked;
        EXPECT_EQ(career.shipsUnlocked, c.unlockedAfter) << c.race;
        EXPECT_EQ(career.careerBoosts + career.careerMissiles, 0);
        EXPECT_EQ(menu.menuPage, CareerResult);
        EXPECT_EQ(menu.menuCursor, 4);
    }
}

TEST_F(Reward, SingleRacesPayItemsNeverShips) {
    int seen[4] = {};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        for (int item : {1, 2}) {
            career.careerRace = seed % 2 == 0 ? 6 : 3; // at a ship threshold or not
            career.shipsUnlocked = 1;
            career.careerBoosts = 5;
            career.careerMissiles = 5;
            menu.menuPage = CareerMenu;
            menu.menuCursor = item;
            int expected = nextRandomReward(seed);
            careerReward();
            EXPECT_EQ(career.rewardKind, expected);
            EXPECT_EQ(career.shipsUnlocked, 1);
            EXPECT_EQ(career.careerBoosts, expected == 2 ? 8 : 5);
            EXPECT_EQ(career.careerMissiles, expected == 3 ? 7 : 5);
            ++seen[career.rewardKind];
        }
    }
    EXPECT_GT(seen[2], seen[3]); // boosts twice as often
    EXPECT_GT(seen[3], 0);
}

// The whole path: start race r from the career page, win it through the
// race's test hook, leave with the exit key.
class ChampionshipWin : public ::testing::Test {
  protected:
    MenuStateGuard guard;
    void SetUp() override {
        shell.keyA = 0xC1;
        shell.keyRight = 0x27;
        const int16_t keys[7] = {'L', 'R', 'B', 'F', 'X', 'Q', 'W'};
        for (int i = 0; i < 7; ++i) {
            options.keyBindings[i] = keys[i];
        }
        menu.captureKeys = 0;
        menu.pendingActivation = 0;
        career.careerBoosts = career.careerMissiles = 0;
        // The guard puts the race state back: keep its picture out of startRace's hands.
        savedPicture = race.environmentPicture;
        race.environmentPicture = nullptr;
    }
    void TearDown() override {
        freeImage(race.environmentPicture);
        race.environmentPicture = savedPicture;
    }
    Image* savedPicture = nullptr;
    void winRace(int race, int unlocked, int item) {
        career.careerRace = race;
        career.shipsUnlocked = unlocked;
        career.shipIndex = 1;
        menu.inMenus = 1;
        menu.menuPage = CareerMenu;
        menu.menuCursor = item;
        menuKeyDown(shell.keyA);
        ASSERT_EQ(menu.inMenus, 0);
        raceTestForceWin();
        keyDownMessage('X');
    }
};

TEST_F(ChampionshipWin, AdvancesTheCareerOnceAndShowsTheReward) {
    struct Case {
        int race, unlocked, raceAfter, kind, unlockedAfter;
    } cases[] = {
        {0, 1, 1, 0, 1},   {5, 1, 6, 1, 2},   {11, 2, 12, 1, 3}, {17, 3, 18, 1, 4},
        {23, 4, 24, 1, 5}, {29, 5, 30, 1, 6}, {29, 6, 30, 0, 6},
    };
    for (const Case& c : cases) {
        winRace(c.race, c.unlocked, 0);
        EXPECT_EQ(career.careerRace, c.raceAfter) << c.race;
        EXPECT_EQ(career.rewardKind, c.kind) << c.race;
        EXPECT_EQ(career.shipsUnlocked, c.unlockedAfter) << c.race;
        EXPECT_EQ(menu.menuPage, CareerResult);
        EXPECT_EQ(menu.menuCursor, 4);
        EXPECT_EQ(menu.inMenus, 1);
    }
}

TEST_F(ChampionshipWin, SingleRaceWinsLeaveTheCareerWhereItIs) {
    winRace(5, 1, 1);
    EXPECT_EQ(career.careerRace, 5);
    EXPECT_EQ(menu.menuPage, CareerResult);
    EXPECT_TRUE(career.rewardKind == 2 || career.rewardKind == 3);
    EXPECT_EQ(career.shipsUnlocked, 1);
}

} // namespace
