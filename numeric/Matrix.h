// Dense matrices of doubles, complex doubles and unsigned integers with value
// semantics. Almost every instance is a row vector; vector operations walk
// positions 0 .. length-1 and treat 1 x n and n x 1 alike.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kelvo
{

using Complex = std::complex<double>;

template <typename T>
class MatrixOf
{
public:
    using value_type = T;

    // A default-constructed matrix is 1 x 1 holding T{} (0, 0 + 0i).
    MatrixOf() : rows_ (1), cols_ (1), data_ (1) {}

    // A size whose element count or byte size cannot be addressed throws
    // std::bad_alloc.
    MatrixOf (std::size_t rows, std::size_t cols) : rows_ (rows), cols_ (cols), data_ (countOf (rows, cols)) {}

    MatrixOf (std::size_t rows, std::size_t cols, T fill) : rows_ (rows), cols_ (cols), data_ (countOf (rows, cols), fill) {}

    // A 1 x n row vector holding the given values.
    MatrixOf (std::initializer_list<T> values) : rows_ (1), cols_ (values.size()), data_ (values) {}

    static MatrixOf row (std::vector<T> values)
    {
        MatrixOf m (1, 0);
        m.cols_ = values.size();
        m.data_ = std::move (values);
        return m;
    }

    std::size_t rows() const noexcept { return rows_; }
    std::size_t cols() const noexcept { return cols_; }
    std::size_t size() const noexcept { return data_.size(); }
    bool empty() const noexcept { return data_.empty(); }

    T& operator[] (std::size_t i) noexcept { return data_[i]; }
    const T& operator[] (std::size_t i) const noexcept { return data_[i]; }

    T* data() noexcept { return data_.data(); }
    const T* data() const noexcept { return data_.data(); }

    T* begin() noexcept { return data_.data(); }
    T* end() noexcept { return data_.data() + data_.size(); }
    const T* begin() const noexcept { return data_.data(); }
    const T* end() const noexcept { return data_.data() + data_.size(); }

    const std::vector<T>& values() const noexcept { return data_; }

    bool operator== (const MatrixOf&) const = default;

private:
    std::size_t rows_, cols_;

    static std::size_t countOf (std::size_t rows, std::size_t cols)
    {
        std::size_t count = 0;
        if (__builtin_mul_overflow (rows, cols, &count) || count > std::vector<T>().max_size())
            throw std::bad_alloc();
        return count;
    }

    std::vector<T> data_;
};

using Matrix = MatrixOf<double>;
using ComplexMatrix = MatrixOf<Complex>;
using IndexMatrix = MatrixOf<std::uint64_t>;

} // namespace kelvo
