#pragma once

// The favourites menu's commands.
void mnuFavorit_Click(int index); // 0 deletes every favourite, n opens entry n
void mnuLink2Fav_Click();         // adds or removes the selected link's favourite
