#include "songs.h"

namespace {

// Title: a bright C major theme, 126 beats a minute.
const Song kTitle{
    10500,
    true,
    "o5 l8 e4. d c4 g4 | a4. g e4 c4 | f4 a4 >c4< a f | g2. r4 |"
    "e4. d c4 g4 | a4. b >c4< a4 | a >c< a f g b >d< b | >c2.< r4 |",
    "C C Am Am F F G G C C Am Am F G C C",
    "R-.RR-F-R-.RF-O-",
    "0.1.2.1.0.1.2.1.",
    "k.h.s.h.k.k.s.h.",
    "k.h.s.h.s.s.ssx.",
    0.25,
};

// Red's turns: a marching D major, 147 beats a minute.
const Song kMatchRed{
    9000,
    true,
    "o5 l8 d4 f+ a >d4< a4 | f+ e d e f+4 d4 | g4. a b4 g4 | a2 e4 c+4 |"
    "d4 f+ a >d4 e f+< | >e4 d< b a4 f+4 | g a b g a b >c+ e< | >d2< r a f+ a |"
    "b4. a f+4 d4 | e4 g4 b4 g4 | a4. f+ d4 f+4 | e2. r4 |"
    "b4. >c+ d4< b4 | >e4 d4< b4 g4 | g f+ e g a b >c+< a | >d2.< r4 |",
    "D D D D G G A A D D Bm Bm G A D D "
    "Bm Bm G G D D A A Bm Bm G G Em A D D",
    "R-RFR-RFR-RFO-RF",
    "0121012101210121",
    "k.h.s.hkk.h.s.hh",
    "k.h.s.hks.s.sssx",
    0.25,
};

// Blue's turns: a cooler A minor, 135 beats a minute.
const Song kMatchBlue{
    9800,
    true,
    "o5 l8 a4 e a >c4< b a | f4. e f a >c< a | g4 d g b4 a g | e2. r4 |"
    "a4 e a >c4 d e< | >f4. e c4< a4 | f e d f e g+ b >d< | >c2< a4 r4 |"
    "a4. g f4 a4 | b4. a g4 b4 | >c4< b a g4 e4 | a2. r4 |"
    "d4 f a >d4 c< a | b4 g b >d4 c< b | g+4 b4 >e4 d4< | b2 g+4 e4 |",
    "Am Am F F G G Em Em Am Am F F Dm E Am Am "
    "F F G G Em Em Am Am Dm Dm G G E E E E",
    "R--RF--RR--RO-F-",
    "0.2.1.2.0.2.3.2.",
    "k..hs..hk.k.s..h",
    "k..hs..hs.s.sssx",
    0.5,
};

// Victory: a short fanfare, played once.
const Song kVictory{
    9450,
    false,
    "o5 l8 g. g16 g g >c2< | a. a16 a a b4 >d4< | >c1< |",
    "C C F G C C",
    "R-------R-------",
    "0.1.2.3.0.1.2.3.",
    "k.s.s.s.k.s.sssx",
    "x...............",
    0.25,
};

// Defeat: a slow fall in A minor, played once.
const Song kDefeat{
    15750,
    false,
    "o4 l4 a. f8 e g+ | a1 |",
    "Dm E Am Am",
    "R-------R-------",
    "0...1...2...1...",
    "k.......k.......",
    "k...............",
    0.5,
};

// Results: a calm F major after the fanfare or the lament, 72 beats a minute, for as long as
// the player reads the summary. No drums, the lead soft and the whole quieter than the rest.
const Song kResults{
    18375,
    true,
    "o5 l4 v10 a2 g f | e2. c | d2 e f | g1 |"
    "a2 >c< a | b-2 a g | f4. e8 d4 e4 | f1 |",
    "F F C C Dm Dm C C F F Bb Bb F C F F",
    "R-------F-------",
    "0-2-1-2-3-2-1-2-",
    "................",
    "................",
    0.5,
    0.45f,
};

}  // namespace

const Song& songFor(Music music) {
    switch (music) {
        case Music::Title: return kTitle;
        case Music::MatchRed: return kMatchRed;
        case Music::MatchBlue: return kMatchBlue;
        case Music::Victory: return kVictory;
        case Music::Defeat: return kDefeat;
        case Music::Results: return kResults;
        case Music::Count: break;
    }
    return kTitle;
}
