// Spectral transforms: FFT, Hermitian extension, Hann window, unwrapping and
// the folded-cepstrum minimum phase.
//
// Scaling: fft is unscaled, ifft scales by 1 / size. The transform size is n
// when n is a power of two, otherwise the largest power of two below n (the
// outputs from that size to n - 1 are 0).
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

ComplexMatrix fft (const ComplexMatrix& x, std::size_t n);
ComplexMatrix ifft (const ComplexMatrix& x, std::size_t n);
ComplexMatrix hermitianExtend (const ComplexMatrix& h, std::size_t n);
Matrix hann (std::size_t n);
Matrix unwrap (const Matrix& p);
ComplexMatrix magnitudeFloor (const ComplexMatrix& x, double floorDb);
ComplexMatrix foldCepstrum (const ComplexMatrix& c);
ComplexMatrix toMinimumPhase (const ComplexMatrix& X);

} // namespace kelvo
