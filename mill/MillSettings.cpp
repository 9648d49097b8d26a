/*
 * Reads the limit from the settings singleton on every call; nothing is cached here.
 */
#include "mill/MillSettings.h"

#include "configdb/ApplicationSettings.h"

short MillMaxYDisplacement() { return CApplicationSettings::GetReference().GetMaxYDisplacement(); }
