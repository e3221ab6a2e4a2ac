#include "ui/mainwindow/mainwindow.h"

#include <QToolButton>

bool frmMain::SetButtonState(int index, int state)
{
    if (index < 0 || index >= int(Btn.size()) || state < ButtonNormal || state > ButtonDisabled)
        return false;
    QToolButton *button = Btn[size_t(index)];
    const PictureSets &sets = index <= 11 ? TopIcons : BotIcons;
    const QPixmap picture = sets[size_t(state)].ListImage(index <= 11 ? index + 1 : index - 11);
    // Only a different picture is set, so repeated calls do not flicker.
    if (m_buttonPicture[size_t(index)] != picture.cacheKey()) {
        m_buttonPicture[size_t(index)] = picture.cacheKey();
        QIcon icon(picture);
        // The disabled look is our own picture, not Qt's greyed copy.
        icon.addPixmap(picture, QIcon::Disabled);
        button->setIcon(icon);
    }
    const bool enabled = state != ButtonDisabled;
    if (button->isEnabled() != enabled)
        button->setEnabled(enabled);
    return button->isEnabled();
}
