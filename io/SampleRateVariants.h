// One filter per sample rate: the design redone at another rate, the way a
// project saved with that rate would be designed, and the export of one file
// per rate.
#pragma once

#include "design/DesignDocument.h"
#include "io/CoefficientFormat.h"
#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace kelvo
{

// The rates a convolver is most often run at, in Hz.
const std::vector<double>& commonSampleRates();

// The IR length that keeps a filter of nfft samples at fs as long in time
// at rate: the power of two nearest to nfft * rate / fs (the larger one when
// two are as near), kept within 32 .. 65536.
std::uint64_t irLengthForRate (std::uint64_t nfft, double fs, double rate);

// The design with fs = rate and the IR length above, its time-domain settings
// kept in time (carryTimeSettings: the window lengths and shifts scaled by
// rate / fs, rounded and clamped as a project load clamps them), every other
// setting as it is, its measurement resampled and recalculated.
DesignDocument designForRate (const DesignDocument& design, double rate);

// The file of one rate: the rate inserted before the extension
// ("filter.wav" becomes "filter_44100.wav").
juce::File fileForRate (const juce::File& file, double rate);

// The failure of one rate of several, naming it: "At 96000 Hz: ...".
Failure failureAtRate (double rate, Failure failure);

// Rates written as whole numbers of Hz separated by commas, e.g.
// "44100,48000"; each from 1 to 10000000 Hz, repeats dropped. Nothing when
// the text is not such a list.
std::optional<std::vector<double>> parseRates (const juce::String& text);

// Exports the design once per rate to fileForRate. Every file is checked
// (checkWritable) and every filter designed and encoded before the first
// file is written, so a file or a filter that is refused leaves every file
// untouched. A failure names its rate ("At 96000 Hz: ...").
MaybeFailure exportForRates (const DesignDocument& design, const std::vector<double>& rates,
                             const ExportOptions& options, const juce::File& file);

} // namespace kelvo
