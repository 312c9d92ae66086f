#include "numeric/Interpolation.h"
