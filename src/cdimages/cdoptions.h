#pragma once

// How a CD image sounds as a whole, chosen per CD in the CD pane.

// How the tracks marked for normalizing are brought to level.
enum class LevelMode {
    Peak = 0,     // each track's peak to -1 dBFS
    Loudness = 1, // each track to one integrated loudness (EBU R128), never past -1 dBTP
    Album = 2,    // one gain for all, so the loudest peak of the CD reaches -1 dBFS
};

struct CdOptions {
    bool trackPause = true; // two seconds of silence before each track, or none
    LevelMode level = LevelMode::Peak;
};
