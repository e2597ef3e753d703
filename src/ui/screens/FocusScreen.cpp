#include "ui/screens/FocusScreen.h"
