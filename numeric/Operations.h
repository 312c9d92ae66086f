// Element-wise and vector operations over the matrix types. Every operation
// takes its operands by value or const reference and returns a new matrix.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

// Construction and conversion
Matrix zeros (std::size_t rows, std::size_t cols);     // a 0 dimension becomes 1
Matrix zerosLike (const Matrix& m);                     // exactly m's shape (0 allowed)
ComplexMatrix zerosLike (const ComplexMatrix& m);
Matrix ones (std::size_t rows, std::size_t cols);       // dimensions unchanged
Matrix linspace (double a, double b, std::size_t n);
Matrix unitImpulse (std::size_t n, std::size_t position = 0); // 1 x n, 1 at position (if inside), 0 elsewhere
ComplexMatrix toComplex (const Matrix& m);
Matrix real (const ComplexMatrix& z);
Matrix abs (const ComplexMatrix& z);
Matrix angle (const ComplexMatrix& z);

// Element-wise arithmetic; results take the shape of the first matrix operand.
Matrix times (const Matrix& a, const Matrix& b);
ComplexMatrix times (const ComplexMatrix& a, const ComplexMatrix& b);
ComplexMatrix times (const Matrix& a, const ComplexMatrix& b);
ComplexMatrix rdivide (const ComplexMatrix& a, const ComplexMatrix& b);
Complex rdivide (Complex a, Complex b);                 // the scaled quotient used by rdivide

Matrix operator* (const Matrix& m, double s);
Matrix operator* (double s, const Matrix& m);
Matrix operator/ (const Matrix& m, double s);
ComplexMatrix operator* (const ComplexMatrix& z, double s);
ComplexMatrix operator/ (const ComplexMatrix& z, double s);
ComplexMatrix operator* (Complex c, const Matrix& m);

ComplexMatrix exp (const ComplexMatrix& z);
ComplexMatrix log (const ComplexMatrix& z);

// Vector operations
template <typename T>
std::size_t length (const MatrixOf<T>& m) noexcept { return m.rows() > m.cols() ? m.rows() : m.cols(); }

// The number of positions a vector operation walks: the length, except that
// an empty matrix such as 1 x 0 has none.
template <typename T>
std::size_t positions (const MatrixOf<T>& x) noexcept { return x.empty() ? 0 : length (x); }

double max (const Matrix& m);
Matrix diff (const Matrix& x);
Matrix fftshift (const Matrix& x);
ComplexMatrix fftshift (const ComplexMatrix& x);
Matrix circshift (const Matrix& x, long long k);
Matrix shiftWithZeros (const Matrix& x, long long k);

} // namespace kelvo
