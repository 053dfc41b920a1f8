// The game's key codes that tests press (the defaults of config.txt and a few letters).
#pragma once

constexpr int kKeyEsc = 1;
constexpr int kKeyQ = 16;
constexpr int kKeyReturn = 28;
constexpr int kKeyShift = 42;
constexpr int kKeyZ = 44;
constexpr int kKeyUp = 200;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyDown = 208;
constexpr int kKeyTab = 15;
constexpr int kKeyF1 = 59;
constexpr int kKeyM = 50;
constexpr int kKeyW = 17;
constexpr int kKeyA = 30;
constexpr int kKeyN = 49;
constexpr int kKeyH = 35;
constexpr int kKeyJ = 36;
constexpr int kKeyL = 38;
constexpr int kKeyS = 31;
constexpr int kKeyG = 34;
