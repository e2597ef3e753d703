#include "ui/screens/AccountScreen.h"
