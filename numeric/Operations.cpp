#include "numeric/Operations.h"
