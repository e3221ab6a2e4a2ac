#include "app/startup.h"
#include "core/spanishlanguage.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    UseSpanishLanguage();
    return StartUp(argc, argv);
}
