#include "app/startup.h"

#include <QApplication>

// The QApplication is created first, so it exists for the whole StartUp run.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return StartUp(argc, argv);
}
