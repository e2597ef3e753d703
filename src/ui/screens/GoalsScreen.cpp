#include "ui/screens/GoalsScreen.h"
