#pragma once
// Starting another instance of a program: the program file and its
// arguments, each handed over whole as one argument (no command-line text is
// built, so nothing is cut or split at blanks). The new process inherits no
// descriptor of this one beyond standard input, output and error, and runs
// on by itself.

#include <sys/types.h>

#include <vector>

#include "mfc/MfcTypes.h"

// True when the new process runs the program; false when it could not be
// started (no such program, not executable, no process). The new process's
// id goes to started when given.
bool StartProgram(const CString& program, const std::vector<CString>& arguments, pid_t* started = nullptr);
