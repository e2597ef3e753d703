#include "ui/screens/OnboardingScreen.h"
