// Linked into the programs in a sanitizer build only, with the leak
// suppressions of Qt's, fontconfig's and Mesa's libraries: a normal close
// then ends with 0 and without a word.
//
// Libraries stay loaded until the process ends: GLVND and Mesa unload their
// drivers when the X display closes, and what a driver keeps until exit
// would reach the leak check from the addresses of a module no longer
// loaded (named after whichever module lies below them), where no
// suppression can name it. The program exports this dlclose, so every
// library's call lands here.
//
// print_suppressions=0: the table of suppressions used is printed at every
// exit otherwise.

extern "C" int dlclose(void* handle);
extern "C" const char* __lsan_default_options();

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
