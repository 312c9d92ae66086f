#include "numeric/Spectral.h"
