#include "mill/MillSettings.h"

short MillMaxYDisplacement() { return 3112; }
