#include "ui/screens/TimerScreen.h"
