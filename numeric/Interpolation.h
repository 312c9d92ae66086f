// Resampling of sampled curves, polynomial and transfer-function evaluation.
#pragma once

#include "numeric/Matrix.h"

#include <string_view>

namespace kelvo
{

// Resamples (x, y) onto xi with method "linear" or "spline" (natural cubic).
// Returns a 1 x length(xi) row; an unknown method gives a 1 x 1 zero.
Matrix interp1 (const Matrix& x, const Matrix& y, const Matrix& xi, std::string_view method);

// Horner evaluation of the real polynomial p (descending powers) at complex points.
ComplexMatrix polyval (const Matrix& p, const ComplexMatrix& x);

// Frequency response b(z)/a(z) at z = exp(i 2 pi f / fs).
ComplexMatrix freqz (const Matrix& b, const Matrix& a, const Matrix& f, double fs);

} // namespace kelvo
