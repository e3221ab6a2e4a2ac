/*
 * Reports the output volume as a constant 100 percent.
 */
#include "audio/pending_player.h"

qint16 VolumePercent() { return 100; }
