#include "framework/modeless_list.h"

// The list must exist, empty, before any dynamic initialiser of the program runs (the
// application's objects are made in other files, in an order the language leaves open), and
// its storage must be released after every exit handler those initialisers register (the Add
// Entries dialog's among them). Constant initialisation gives the first; the lowest
// initialisation priority registers its destructor, the handler that releases the storage,
// before any other, so it runs last.
__attribute__((init_priority(101))) constinit PtrArray ModelessList;
