// Lets a stage write a derived curve into the document's existing storage: a
// recalculation replaces every curve with one of the same size, so reusing
// the buffers saves allocating (and the system zeroing) megabytes per step.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

// Makes m a 1 x n row. Its values are left as they were when it already was
// one, and are zero otherwise: callers overwrite every element.
template <typename T>
void makeRow (MatrixOf<T>& m, std::size_t n)
{
    if (m.rows() != 1 || m.cols() != n)
        m = MatrixOf<T> (1, n);
}

} // namespace kelvo
