#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;

// The CD combo (cmbCDs of the main window): one item per image, keyed
// "Nr:" + Nr in the item data.

// The main window's CD combo, which these routines read and fill; null
// (the default) without a main window. The window sets it.
void SetCDCombo(QComboBox *box);

// The selected item's key, empty without a selection or a main window.
QString SelectedCDKey();
qint32 SelectedCDNr();

// Fills the combo with every image (icon "cd-gebrannt" when burned), selects
// the image currentCD names ("CD:" + Nr), else the first, and reloads the CD
// pane. The body of the CD pane's cmbCDs_Load.
void LoadCDCombo();
// Selects the first item (from the top) whose text is name; false if none.
bool SelectCDComboByName(const QString &name);
// Selects the item of image nr; false if none.
bool SelectCDComboByNr(qint32 nr);
