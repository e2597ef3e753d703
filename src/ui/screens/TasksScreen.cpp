#include "ui/screens/TasksScreen.h"
