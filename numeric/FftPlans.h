// The FFTW plans of the whole process: made once per kind, size and alignment
// and kept for the life of the process. FFTW's planner is not thread-safe, so
// every plan is made here under one lock; executing a plan on new arrays of
// the same kind and alignment (the fftw_execute_dft* functions) needs none.
// Nothing else in the program may call an FFTW planner.
#pragma once

#include <fftw3.h>

#include <cstddef>

namespace kelvo::fftPlans
{

enum class Direction
{
    forward = FFTW_FORWARD,
    inverse = FFTW_BACKWARD
};

// In-place complex transform of `size` points, unscaled. `aligned` tells
// whether the arrays it will run on have FFTW's SIMD alignment
// (fftw_alignment_of == 0).
fftw_plan complexInPlace (std::size_t size, Direction direction, bool aligned);

// Out-of-place transforms between `size` reals and size / 2 + 1 complex
// values, unscaled, for arrays allocated with fftw_alloc_real and
// fftw_alloc_complex. The inverse may overwrite its input.
fftw_plan realForward (std::size_t size);
fftw_plan realInverse (std::size_t size);

} // namespace kelvo::fftPlans
