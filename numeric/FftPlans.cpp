#include "numeric/FftPlans.h"

#include <map>
#include <mutex>
#include <tuple>

namespace kelvo::fftPlans
{

namespace
{
enum class Kind
{
    complexInPlace,
    realForward,
    realInverse
};

class PlanCache
{
public:
    ~PlanCache()
    {
        for (auto& entry : plans)
            fftw_destroy_plan (entry.second);
    }

    // The plan of the key, made by makePlan under the lock the first time.
    template <typename MakePlan>
    fftw_plan get (Kind kind, std::size_t size, int direction, bool aligned, MakePlan makePlan)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto key = std::make_tuple (kind, size, direction, aligned);

        if (auto found = plans.find (key); found != plans.end())
            return found->second;

        auto plan = makePlan();
        plans.emplace (key, plan);
        return plan;
    }

private:
    std::mutex mutex;
    std::map<std::tuple<Kind, std::size_t, int, bool>, fftw_plan> plans;
};

PlanCache& planCache()
{
    static PlanCache cache;
    return cache;
}

// FFTW_ESTIMATE neither reads nor writes the arrays while planning, so
// scratch arrays of the plan's alignment are enough; the plan is later
// executed on the caller's arrays of the same alignment.
fftw_plan makeComplexPlan (std::size_t size, Direction direction, bool aligned)
{
    // The unaligned variant serves arrays whose address FFTW's SIMD code
    // cannot assume.
    auto* scratch = fftw_alloc_complex (size);
    const unsigned flags = FFTW_ESTIMATE | (aligned ? 0u : static_cast<unsigned> (FFTW_UNALIGNED));
    auto plan = fftw_plan_dft_1d (static_cast<int> (size), scratch, scratch, static_cast<int> (direction), flags);
    fftw_free (scratch);
    return plan;
}

fftw_plan makeRealPlan (std::size_t size, Kind kind)
{
    auto* reals = fftw_alloc_real (size);
    auto* spectrum = fftw_alloc_complex (size / 2 + 1);
    const auto n = static_cast<int> (size);
    auto plan = kind == Kind::realForward ? fftw_plan_dft_r2c_1d (n, reals, spectrum, FFTW_ESTIMATE)
                                          : fftw_plan_dft_c2r_1d (n, spectrum, reals, FFTW_ESTIMATE);
    fftw_free (reals);
    fftw_free (spectrum);
    return plan;
}
} // namespace

fftw_plan complexInPlace (std::size_t size, Direction direction, bool aligned)
{
    return planCache().get (Kind::complexInPlace, size, static_cast<int> (direction), aligned,
                            [&] { return makeComplexPlan (size, direction, aligned); });
}

fftw_plan realForward (std::size_t size)
{
    return planCache().get (Kind::realForward, size, FFTW_FORWARD, true,
                            [&] { return makeRealPlan (size, Kind::realForward); });
}

fftw_plan realInverse (std::size_t size)
{
    return planCache().get (Kind::realInverse, size, FFTW_BACKWARD, true,
                            [&] { return makeRealPlan (size, Kind::realInverse); });
}

} // namespace kelvo::fftPlans
