/*
 * Defines mnuFavorit_Click and mnuLink2Fav_Click; both return at once.
 */
#include "mainwindow/pending_favoritesmenu.h"

void mnuFavorit_Click(int) {}
void mnuLink2Fav_Click() {}
