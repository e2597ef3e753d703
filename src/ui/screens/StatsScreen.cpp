#include "ui/screens/StatsScreen.h"
