#include "ui/screens/MoreScreen.h"
