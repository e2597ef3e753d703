#include "ui/screens/VessaScreen.h"
