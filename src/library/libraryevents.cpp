/*
 * A function-local static gives one shared LibraryEvents, built at the first call.
 */
#include "library/libraryevents.h"

LibraryEvents &libraryEvents()
{
    static LibraryEvents events;
    return events;
}
