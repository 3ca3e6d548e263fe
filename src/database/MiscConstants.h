// The game constants of db\misc.txt: blocks of numbers named by section and position.
#pragma once
#include <cstdint>

/** The raw blocks, adjacent in section order; zero until the file gives a value. */
struct CMiscBlocks {
    float economy[87];
    float intelligence[16];
    float diplomacy[16];
    float combat[263];
    float research[15];
    float trade[25];
    float ai[37];
    float mod[51];
    float mission[90];
    float map[5];
    float country[45];
};
