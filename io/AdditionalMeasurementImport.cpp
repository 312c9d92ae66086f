#include "io/AdditionalMeasurementImport.h"

#include "io/ResampleMeasurement.h"

namespace kelvo
{

MaybeFailure addMeasurement (DesignDocument& design, const juce::String& path, const MeasurementSource& source,
                             const ImportSettings& settings)
{
    auto points = measurementPoints (source, settings, design.fs, design.nfft);
    if (! points)
        return points.failure();

    const auto& p = points.value();
    AdditionalMeasurement m;
    m.fileName = path.toStdString();
    m.minimumPhase = settings.importAsMinimumPhase || ! p.hasPhase;
    m.fi = Matrix::row (p.fi);
    m.mag_i = Matrix::row (p.mag_i);
    m.phi_i = Matrix::row (p.phi_i);
    design.inputData.room.additionalMeasurements.push_back (std::move (m));

    resampleMeasurement (design);
    return std::nullopt;
}

MaybeFailure addMeasurementFile (DesignDocument& design, const juce::String& path, const ImportSettings& settings)
{
    auto source = readMeasurementSource (path);
    if (! source)
        return source.failure();
    return addMeasurement (design, path, source.value(), settings);
}

} // namespace kelvo
