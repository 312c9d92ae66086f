// The user correction filter: a curve of frequency/magnitude/phase points times
// a chain of IIR sections, evaluated on a frequency grid.
#pragma once

#include "numeric/Matrix.h"
#include "userfilter/IirSection.h"

#include <cstdint>
#include <vector>

namespace kelvo
{

// One user value as the filter definition dialog edits it. A new row is
// 1000 Hz, 0 dB, 0 degrees.
struct FrequencyValue
{
    double freq = 1000.0;  // Hz
    double mag = 0.0;      // dB
    double phi = 0.0;      // degrees

    bool operator== (const FrequencyValue&) const = default;
};

// The response of the user values (fi in Hz, ascending; mag in dB; phi in
// degrees) at the given frequencies, one element per frequency. With count 0
// the result is all 1; with count 1 it is the first value's constant; with
// more, magnitude and phase are interpolated linearly over log10 of the
// frequency between the values and held beyond the first and the last.
ComplexMatrix userPointsResponse (const Matrix& fi, const Matrix& mag, const Matrix& phi,
                                  std::uint64_t count, const Matrix& frequencies);
ComplexMatrix userPointsResponse (const std::vector<FrequencyValue>& values, const Matrix& frequencies);

// The same, written into out, which must hold one element per frequency.
void writeUserPointsResponse (ComplexMatrix& out, const Matrix& fi, const Matrix& mag, const Matrix& phi,
                              std::uint64_t count, const Matrix& frequencies);

// The product of the section responses at sample rate fs, one element per
// frequency. Sections whose type names no section type are left out; no
// sections give all 1.
ComplexMatrix iirSectionsResponse (const IndexMatrix& type, const Matrix& freq, const Matrix& q,
                                   const Matrix& gain, double fs, const Matrix& frequencies);
ComplexMatrix iirSectionsResponse (const std::vector<IirSection>& sections, double fs, const Matrix& frequencies);

// Multiplies out, which must hold one element per frequency, by the product
// of the section responses (see iirSectionsResponse).
void multiplyByIirSections (ComplexMatrix& out, const IndexMatrix& type, const Matrix& freq, const Matrix& q,
                            const Matrix& gain, double fs, const Matrix& frequencies);

} // namespace kelvo
