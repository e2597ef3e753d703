#include "quillset/Quillset.h"
