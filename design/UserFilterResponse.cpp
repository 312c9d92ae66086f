#include "design/UserFilterResponse.h"

#include "design/DesignIds.h"
#include "numeric/Operations.h"
#include "numeric/RowBuffer.h"
#include "userfilter/UserFilter.h"

#include <algorithm>
#include <tuple>

namespace kelvo
{

namespace
{
// Everything the user filter response is formed from, in the document and in
// the memo, in the same order (the memo's fields carry the same names).
auto userFilterInputs (const DesignDocument& design)
{
    const auto& f = design.filterResponse;
    return std::tie (design.fs, f.numUserValues, f.numIIRs, f.fi, f.mag, f.phi, f.type, f.freq, f.q, f.gain,
                     design.frequencyGrid);
}

template <typename Memo>
auto userFilterInputs (Memo& memo)
{
    return std::tie (memo.fs, memo.numUserValues, memo.numIIRs, memo.fi, memo.mag, memo.phi, memo.type, memo.freq,
                     memo.q, memo.gain, memo.frequencyGrid);
}

bool formedFrom (const UserFilterMemo& memo, const DesignDocument& design)
{
    return memo.valid && userFilterInputs (memo) == userFilterInputs (design);
}

void remember (UserFilterMemo& memo, const DesignDocument& design)
{
    userFilterInputs (memo) = userFilterInputs (design);
    memo.response = design.filterResponse.response;
    memo.valid = true;
}
} // namespace

void computeUserFilterResponse (DesignDocument& design)
{
    const Matrix& grid = design.frequencyGrid;
    auto& filter = design.filterResponse;
    ComplexMatrix& response = filter.response;

    if (filter.filterType != FilterType::userDefined)
    {
        makeRow (response, length (grid));
        std::fill (response.begin(), response.end(), Complex (1.0, 0.0));
        return;
    }

    // Unchanged settings on an unchanged grid give the response of last time.
    if (formedFrom (filter.userFilterMemo, design))
    {
        response = filter.userFilterMemo.response;
        return;
    }

    makeRow (response, length (grid));
    const auto count = static_cast<std::uint64_t> (std::max (filter.numUserValues, 0));
    writeUserPointsResponse (response, filter.fi, filter.mag, filter.phi, count, grid);

    if (filter.numIIRs != 0)
        multiplyByIirSections (response, filter.type, filter.freq, filter.q, filter.gain, design.fs, grid);

    remember (filter.userFilterMemo, design);
}

} // namespace kelvo
