#pragma once

#include <QList>
#include <QPixmap>
#include <array>

// One image list of the toolbar pictures; images are numbered from 1.
struct ImageList {
    QList<QPixmap> images;
    QPixmap ListImage(int index) const;
};

// Button states and their picture sets.
enum ButtonState { ButtonNormal = 0, ButtonPressed = 1, ButtonDisabled = 2 };
using PictureSets = std::array<ImageList, 3>;

// The pictures of buttons 0..11 (TopIcons, 12 images per set) and 12..25
// (BotIcons, 14 images per set), drawn once per run.
const PictureSets &TopIconSets();
const PictureSets &BotIconSets();
