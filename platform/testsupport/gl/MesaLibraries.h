#pragma once
// GLVND and Mesa unload their libraries (the GLX vendor library, the DRI
// driver) when an X display closes, before LeakSanitizer looks: the memory
// Mesa keeps until exit would then be reported from unknown modules, past
// the suppressions that name Mesa. Tests of GL widgets on X call this once a
// context exists; it holds every loaded Mesa library open until exit.

namespace gltest {

// Answers how many libraries it now holds.
int HoldMesaLibraries();

}  // namespace gltest
