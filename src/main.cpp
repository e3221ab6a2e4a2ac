#include "core/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Lets Wayland desktops match our windows with the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmont.Quillora"));
    return StartUp(argc, argv);
}
