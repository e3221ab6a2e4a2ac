#include "core/spanishlanguage.h"
#include "core/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    UseSpanishLanguage();
    return StartUp(argc, argv);
}
