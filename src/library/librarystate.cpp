/*
 * library() hands out one process-wide LibraryState, created on first use.
 */
#include "library/librarystate.h"

#include "library/hitcollection.h"

LibraryState &library()
{
    static LibraryState state;
    return state;
}
