#include "ui/screens/TodayScreen.h"
