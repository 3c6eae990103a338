// Race rendering: the road projection, the environment renderers with their
// tunnels and trackside structures, and the race scene with its HUD.
//
// The projected positions (objectRow, objectX, objectScale, cameraPan) live
// with the race state (race/race.h); this folder writes them every frame.
#pragma once

#include <cstdint>

// --- fixed tables, built once at start-up ---
// Row d (1..198) holds d entries: texture rows 1..99 spread evenly over a
// segment painted across d - 1 screen rows.
constexpr int rowTextureRows = 199;
extern int16_t rowTextureTable[rowTextureRows][rowTextureRows];

// Ship hover offsets by phase (0..19).
extern const int hoverTable[20];

// Exhaust positions per ship model 1..6 (index 0 unused), pixels at the
// 64-pixel sprite size.
struct ExhaustRow {
    int spread, drop, leftX, rightX, leftY, rightY;
};
extern ExhaustRow exhaustTable[7];

void buildRowTextureTable();
// Everything start-up builds for the race view: rowTextureTable and the
// scene's fixed tables.
void buildRenderTables();

// --- per-frame state ---
extern int farSizeUnit; // Dakhonhill and Salthiem: size unit of segment 17's first row

// --- projection ---
// Single-precision row of depth z (segments ahead of the player).
float depthRow(float z);
// Projects the 18 visible segments and paints them far to near.
void projectRoad();
// One road edge at depth index k (0..18) on projection row y, before the
// camera pan; rightSide 0 or 1.
int roadEdge(int k, float y, int rightSide);
// Where projectRoad hands the segments: renderSegment, or a recorder in tests.
using SegmentPainter = void (*)(int nearLeftX, int farRow, int farLeftX, int nearRow,
                                int nearRightX, int farRightX, int segment);
extern SegmentPainter segmentPainter;
// The segment renderer of the current environment.
void renderSegment(int nearLeftX, int farRow, int farLeftX, int nearRow, int nearRightX,
                   int farRightX, int segment);

// --- scene ---
// The drawing half of a race frame, after raceSimulationStep: backdrop,
// panorama scroll, scene, present. Each opponent's ship-contact and missile-hit
// tests run here, on the screen position just drawn and before its hit and
// glows are drawn: their order among the drawing calls is part of the game.
void drawRaceFrameAndTestContacts();
// Gap in hundredths between the player and opponent k at the last
// checkpoint, counted from the ship that passed first.
int checkpointGap(int k);
void drawRaceScene();
// The HUD of the layout (default or compact) with the checkpoint board.
void drawRaceHud();
// The clip height the scene is drawn with: on the compact layout the HUD's
// plate covers every column of the bottom rows, and what the scene would
// paint there is not painted.
int sceneClipHeight();
// 1 while the checkpoint board shows: a normal race, past the first
// checkpoint, within four seconds of the player's last split.
int checkpointBoardShown();
// The panel shown once the race is over (or the ship explodes).
void drawResultPanels();

// The nine-digit code shown under an endless-race result, and the address it
// is submitted at.
int recordCode(int distance);
extern const char* const recordAddress;
