#pragma once

// Rebuilds the main window's favourites menu from the Favoriten table.
void LoadFavorites();
