#include "io/CoefficientFile.h"

#include "io/SafeFileWrite.h"
#include "numeric/Operations.h"

#include <charconv>
#include <cmath>

namespace kelvo
{

std::string coefficientText (const Matrix& coefficients)
{
    std::string text;
    text.reserve (length (coefficients) * 20);

    // Fixed notation never uses an exponent; the largest double needs 309
    // digits before the point.
    char line[400];
    for (std::size_t i = 0; i < length (coefficients); ++i)
    {
        const auto [end, error] = std::to_chars (line, line + sizeof (line) - 1, coefficients[i],
                                                 std::chars_format::fixed, 16);
        jassert (error == std::errc());
        *end = '\n';
        text.append (line, end + 1);
    }
    return text;
}

MaybeFailure checkFinite (const Matrix& coefficients)
{
    for (std::size_t i = 0; i < length (coefficients); ++i)
        if (! std::isfinite (coefficients[i]))
            return Failure { "Exporting File", "The filter contains values that are not numbers. "
                                               "Check the measurement, the target and the filter settings." };
    return std::nullopt;
}

MaybeFailure writeCoefficientFile (const Matrix& coefficients, const juce::File& file)
{
    if (auto failure = checkFinite (coefficients))
        return failure;

    const auto text = coefficientText (coefficients);
    return replaceFileContent (file, text.data(), text.size(), "Exporting File");
}

MaybeFailure writeCoefficients (const Matrix& coefficients, int descriptor)
{
    if (auto failure = checkFinite (coefficients))
        return failure;

    const auto text = coefficientText (coefficients);
    return writeToDescriptor (descriptor, text.data(), text.size(), "Exporting File");
}

} // namespace kelvo
