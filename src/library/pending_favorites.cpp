#include "library/pending_favorites.h"

// Empty body: a call leaves the favourites menu unchanged.
void LoadFavorites() {}
